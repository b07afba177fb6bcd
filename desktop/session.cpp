#include "desktop/session.h"

#include <QActionGroup>
#include <QApplication>
#include <utility>

#include "desktop/app_id.h"
#include "desktop/main_window.h"
#include "desktop/menu_entry.h"
#include "desktop/window_activation.h"

namespace {

// What the panel and the session's autostart list call the program.
const QString kName = QStringLiteral("Tarvik RC");

}  // namespace

Session::Session(MainWindow& window, QDBusConnection bus, Autostart autostart, QObject* parent)
    : QObject(parent), window_(window), autostart_(std::move(autostart)) {
    profiles_ = new QActionGroup(this);
    profilesEnd_ = menu_.addSeparator();
    menu_.addAction(tr("Konfiguration..."), this, &Session::showWindow);
    menu_.addAction(tr("Beenden"), qApp, &QCoreApplication::quit);
    window_.setStartWithSession(autostart_.isEnabled());
    connect(&window_, &MainWindow::startWithSessionToggled, this, &Session::setStartWithSession);
    connect(&window_, &MainWindow::adapterHeldChanged, this, &Session::followAdapter);
    connect(&window_, &MainWindow::profilesChanged, this, &Session::showProfiles);
    showProfiles(window_.ProfileNames(), window_.ProfileInUse());
    if (!bus.isConnected()) {
        return;
    }
    tray_ = new tray::TrayIcon(bus, QString::fromLatin1(kAppId), kName, &menu_, this);
    connect(tray_, &tray::TrayIcon::activated, this, &Session::toggleWindow);
    connect(tray_, &tray::TrayIcon::secondaryActivated, this, &Session::showWindow);
    connect(tray_, &tray::TrayIcon::stateChanged, this, &Session::followTray);
}

void Session::start(bool startHidden) {
    if (!startHidden || trayState() == tray::TrayIcon::State::Absent) {
        window_.show();
    }
}

tray::TrayIcon::State Session::trayState() const {
    return tray_ ? tray_->state() : tray::TrayIcon::State::Absent;
}

void Session::showWindow() { activate(QString()); }

void Session::activate(const QString& activationToken) {
    shownByPlug_ = false;
    BringForward(window_, activationToken);
}

void Session::toggleWindow() {
    if (window_.isVisible() && !window_.isMinimized()) {
        window_.hide();
    } else {
        showWindow();
    }
}

// Without an icon, a hidden window could not be reached again: it shows, and closing it ends the program.
void Session::followTray(tray::TrayIcon::State state) {
    window_.setClosingHides(state == tray::TrayIcon::State::Showing);
    if (state == tray::TrayIcon::State::Absent && window_.isHidden()) {
        showWindow();
    }
}

// The window comes up for a plugged adapter while it waits in the tray, and goes back when that adapter goes.
void Session::followAdapter(bool held) {
    const bool inTray = trayState() == tray::TrayIcon::State::Showing;
    if (held && inTray && window_.isHidden()) {
        showWindow();
        shownByPlug_ = true;
    } else if (!held && std::exchange(shownByPlug_, false) && inTray) {
        window_.hide();
    }
}

void Session::showProfiles(const QStringList& names, const QString& inUse) {
    qDeleteAll(profiles_->actions());
    for (const QString& name : names) {
        auto* entry = new QAction(MenuEntryText(name), profiles_);
        entry->setCheckable(true);
        entry->setChecked(name == inUse);
        // Queued: the window's answer to the pick changes this menu, which must not happen inside its trigger.
        connect(entry, &QAction::triggered, this, [this, name] {
            QMetaObject::invokeMethod(
                this,
                [this, name] {
                    window_.ChooseProfile(name);
                    // A refused pick leaves the check on the profile still in use.
                    showProfiles(window_.ProfileNames(), window_.ProfileInUse());
                },
                Qt::QueuedConnection);
        });
        menu_.insertAction(profilesEnd_, entry);
    }
    profilesEnd_->setVisible(!names.isEmpty());
}

void Session::setStartWithSession(bool on) {
    const QString command = QString::fromLatin1(kCommand);
    if (on && !Autostart::Startable(command)) {
        window_.ShowStatus(tr("Nicht mit der Sitzung gestartet: %1 ist nicht installiert (nicht im Suchpfad)").arg(command));
        window_.setStartWithSession(autostart_.isEnabled());
        return;
    }
    const QString error =
        on ? autostart_.enable(Autostart::EntryText(command, QString::fromLatin1(kAppId), kName))
           : autostart_.disable();
    if (!error.isEmpty()) {
        qWarning("tarvik-rc-gui: %s", qPrintable(error));
        window_.setStartWithSession(autostart_.isEnabled());
    }
}
