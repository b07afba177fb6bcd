#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <functional>

class QMenu;

namespace tray {

class StatusNotifierItem;

// The icon in the panel: the program's own StatusNotifierItem and its menu, registered with the
// StatusNotifierWatcher each time one appears on the session bus, whenever that is. Every call to the
// watcher is asynchronous: a panel that calls back into the program while it registers never waits on it.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    enum class State {
        Absent,   // no watcher, or one that refused the item or has no panel to draw it
        Asking,   // a watcher is there and has not answered yet
        Showing,  // a watcher took the item and says a panel draws it
    };
    Q_ENUM(State)

    // menu stays the caller's and must outlive the icon.
    TrayIcon(QDBusConnection bus, const QString& id, const QString& title, QMenu* menu, QObject* parent);

    State state() const { return state_; }

signals:
    void stateChanged(tray::TrayIcon::State state);
    void activated();
    void secondaryActivated();

private slots:
    void hostRegistered();

private:
    void registerItem();
    void askForHost();
    void whenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> then);
    void setState(State state);

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    StatusNotifierItem* item_;
    bool registered_ = false;
    State state_ = State::Absent;
};

}  // namespace tray
