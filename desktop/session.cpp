#include "desktop/session.h"

#include <QApplication>
#include <QWidget>
#include <utility>

#include "desktop/app_id.h"

Session::Session(QWidget& window, QDBusConnection bus, Autostart autostart, QObject* parent)
    : QObject(parent), window_(window), autostart_(std::move(autostart)) {
    menu_.addAction(tr("Konfiguration..."), this, &Session::showWindow);
    menu_.addAction(tr("Beenden"), qApp, &QCoreApplication::quit);
    if (!bus.isConnected()) {
        return;
    }
    tray_ = new tray::TrayIcon(bus, QString::fromLatin1(kAppId), QApplication::applicationName(), &menu_, this);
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

void Session::showWindow() {
    shownByPlug_ = false;
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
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
    const bool showing = state == tray::TrayIcon::State::Showing;
    QApplication::setQuitOnLastWindowClosed(!showing);
    if (state == tray::TrayIcon::State::Absent && window_.isHidden()) {
        showWindow();
    }
}

void Session::adapterTaken() {
    if (trayState() == tray::TrayIcon::State::Showing && window_.isHidden()) {
        showWindow();
        shownByPlug_ = true;
    }
}

void Session::adapterReleased() {
    if (std::exchange(shownByPlug_, false) && trayState() == tray::TrayIcon::State::Showing) {
        window_.hide();
    }
}

void Session::setStartWithSession(bool on) {
    const QString program = QCoreApplication::applicationFilePath();
    const QString error =
        on ? autostart_.enable(Autostart::EntryText(program, QString::fromLatin1(kAppId),
                                                    QApplication::applicationName()))
           : autostart_.disable();
    if (!error.isEmpty()) {
        qWarning("tarvik-rc-gui: %s", qPrintable(error));
        emit startWithSessionChanged(autostart_.isEnabled());
    }
}
