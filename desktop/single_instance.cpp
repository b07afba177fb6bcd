#include "desktop/single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <utility>

#include "desktop/one_line.h"

namespace {

const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
// A first start that does not answer in this time counts as hung: the second one says so and ends.
constexpr int kAnswerTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QString appId, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), appId_(std::move(appId)) {}

SingleInstance::Claim SingleInstance::claim() {
    if (!bus_.isConnected()) {
        error_ = OneLine(bus_.lastError().message());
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
        error_ = OneLine(reply.error().message());
        return Claim::Failed;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return Claim::First;
    }
    bus_.unregisterObject(objectPath());
    return Claim::AlreadyRunning;
}

bool SingleInstance::activateRunning(const QVariantMap& platformData) {
    QDBusMessage call = QDBusMessage::createMethodCall(appId_, objectPath(), kApplicationInterface,
                                                       QStringLiteral("Activate"));
    call << platformData;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        error_ = OneLine(reply.errorMessage());
        return false;
    }
    return true;
}

// A launcher gives the program it starts a token that lets that start take the focus: XDG_ACTIVATION_TOKEN on
// Wayland, DESKTOP_STARTUP_ID from X11's startup notification (which GNOME also sets on Wayland, to the same).
QVariantMap SingleInstance::LaunchPlatformData() {
    QVariantMap data;
    for (const auto& [key, variable] : {std::pair{"activation-token", "XDG_ACTIVATION_TOKEN"},
                                        std::pair{"desktop-startup-id", "DESKTOP_STARTUP_ID"}}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) data.insert(QString::fromLatin1(key), value);
    }
    return data;
}

void SingleInstance::Activate(const QVariantMap& platformData) {
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    emit activationRequested(token.isEmpty() ? platformData.value(QStringLiteral("desktop-startup-id")).toString()
                                             : token);
}

// org.tarvikrc.TarvikRC lives at /org/tarvikrc/TarvikRC, as org.freedesktop.Application has it.
QString SingleInstance::objectPath() const {
    return QLatin1Char('/') + QString(appId_).replace(QLatin1Char('.'), QLatin1Char('/'));
}
