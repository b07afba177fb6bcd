#include "desktop/single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <utility>

namespace {

const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
// A first start that does not answer in this time counts as hung: the second one says so and ends.
constexpr int kAnswerTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QString appId, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), appId_(std::move(appId)) {}

SingleInstance::Claim SingleInstance::claim() {
    if (!bus_.isConnected()) {
        error_ = bus_.lastError().message();
        return Claim::Failed;
    }
    // The object is there before the name, so that a second start never finds the name without it.
    if (!bus_.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots)) {
        error_ = QStringLiteral("cannot export %1").arg(objectPath());
        return Claim::Failed;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
        appId_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        error_ = reply.error().message();
        return Claim::Failed;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return Claim::First;
    }
    bus_.unregisterObject(objectPath());
    return Claim::AlreadyRunning;
}

bool SingleInstance::activateRunning() {
    QDBusMessage call = QDBusMessage::createMethodCall(appId_, objectPath(), kApplicationInterface,
                                                       QStringLiteral("Activate"));
    call << QVariantMap();
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        error_ = reply.errorMessage();
        return false;
    }
    return true;
}

void SingleInstance::Activate(const QVariantMap&) { emit activationRequested(); }

// org.tarvikrc.TarvikRC lives at /org/tarvikrc/TarvikRC, as org.freedesktop.Application has it.
QString SingleInstance::objectPath() const {
    return QLatin1Char('/') + QString(appId_).replace(QLatin1Char('.'), QLatin1Char('/'));
}
