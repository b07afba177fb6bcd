/*
 * Puts the program's icon into a panel's tray and reports whether a panel shows it. The
 * constructor exports the item and its menu on the bus, then registers with the
 * StatusNotifierWatcher, at once or when one appears. A successful registration leads to
 * askForHost, whose answer decides between Showing and Absent. The calls are asynchronous, and
 * registered_ records whether the present watcher has accepted the item.
 */
#include "desktop/tray/tray_icon.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMenu>
#include <utility>

#include "desktop/one_line.h"
#include "desktop/tray/dbus_menu.h"
#include "desktop/tray/dbus_types.h"
#include "desktop/tray/status_notifier_item.h"

namespace tray {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer in this time counts as no panel, and the window shows.
constexpr int kAnswerTimeoutMs = 5000;

// The watcher's service name is also the name of its interface; property reads pass the standard
// Properties interface instead.
QDBusMessage WatcherCall(const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, interface, method);
}

}  // namespace

TrayIcon::TrayIcon(QDBusConnection bus, const QString& id, const QString& title, QMenu* menu, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      watcher_(kWatcherService, bus_, QDBusServiceWatcher::WatchForOwnerChange),
      item_(new StatusNotifierItem(id, title, QString::fromLatin1(DBusMenu::kObjectPath), this)) {
    RegisterDBusTypes();
    const auto exported = QDBusConnection::ExportScriptableContents;
    // Both objects are exported before registering, since a panel may read them as soon as it
    // hears of the item.
    bus_.registerObject(QString::fromLatin1(StatusNotifierItem::kObjectPath), item_, exported);
    // DBusMenu keeps a plain pointer to the menu, which this object does not own: the menu has to
    // outlive it.
    bus_.registerObject(QString::fromLatin1(DBusMenu::kObjectPath), new DBusMenu(menu, this), exported);

    connect(item_, &StatusNotifierItem::activated, this, &TrayIcon::activated);
    connect(item_, &StatusNotifierItem::secondaryActivated, this, &TrayIcon::secondaryActivated);
    connect(item_, &StatusNotifierItem::contextMenuRequested, menu, [menu](QPoint at) { menu->popup(at); });

    // Panels come and go (at login the panel often starts after the programs that autostart): register
    // again with every watcher that takes the name.
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // A new owner knows nothing of an earlier registration, even when the name passes
                // straight from one watcher to another.
                registered_ = false;
                if (newOwner.isEmpty()) {
                    setState(State::Absent);
                } else {
                    registerItem();
                }
            });
    // A watcher may run before any panel draws its items; this signal prompts another look once
    // one does.
    bus_.connect(kWatcherService, kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"),
                 this, SLOT(hostRegistered()));
    // The service watcher reports only changes, so a watcher already on the bus is looked up here.
    if (bus_.interface()->isServiceRegistered(kWatcherService)) {
        registerItem();
    }
}

void TrayIcon::hostRegistered() {
    // Before registration is accepted there is nothing to ask; its reply calls askForHost itself.
    if (registered_) {
        askForHost();
    }
}

void TrayIcon::registerItem() {
    setState(State::Asking);
    QDBusMessage call = WatcherCall(kWatcherService, QStringLiteral("RegisterStatusNotifierItem"));
    // The connection's unique name is sent, and the item is found under it at the standard path
    // /StatusNotifierItem.
    call << bus_.baseService();
    whenAnswered(bus_.asyncCall(call, kAnswerTimeoutMs), [this](const QDBusPendingCall& reply) {
        if (reply.isError()) {
            qWarning("tarvik-rc-gui: the panel's StatusNotifierWatcher did not take the tray icon: %s",
                     qPrintable(OneLine(reply.error().message())));
            // registered_ stays false, so the next attempt comes only when the watcher's name
            // changes owner.
            setState(State::Absent);
            return;
        }
        registered_ = true;
        askForHost();
    });
}

void TrayIcon::askForHost() {
    QDBusMessage call = WatcherCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    whenAnswered(bus_.asyncCall(call, kAnswerTimeoutMs), [this](const QDBusPendingCall& reply) {
        const QDBusPendingReply<QDBusVariant> host = reply;
        // registered_ is checked again because the watcher may have left the bus while the
        // question was under way; a late yes must not bring back Showing.
        const bool drawn = registered_ && !host.isError() && host.value().variant().toBool();
        setState(drawn ? State::Showing : State::Absent);
    });
}

void TrayIcon::whenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> then) {
    // As a child of this object the pending call goes when it does, so the callback's captured
    // this stays valid. A timeout also arrives here, as an error reply.
    auto* pending = new QDBusPendingCallWatcher(call, this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [pending, then = std::move(then)] {
        // Deletion waits for the event loop, so the reply can still be read on the next line.
        pending->deleteLater();
        then(*pending);
    });
}

void TrayIcon::setState(State state) {
    // Repeated answers with the same result emit nothing.
    if (state != state_) {
        state_ = state;
        emit stateChanged(state);
    }
}

}  // namespace tray
