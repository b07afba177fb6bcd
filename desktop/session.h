#pragma once

#include <QDBusConnection>
#include <QMenu>
#include <QObject>
#include <QStringList>

#include "desktop/autostart.h"
#include "desktop/tray/tray_icon.h"

class MainWindow;
class QAction;
class QActionGroup;

// Ties the window to the tray icon and the autostart entry: a left click on the icon shows or hides the
// window, closing it hides it while the icon shows and ends the program when there is none, a plugged
// adapter brings the window up while it waits in the tray, the tray menu lists the profiles above "Konfiguration..."
// with the one in use checked, and the window's "start with the session" box
// writes or removes the autostart entry.
class Session : public QObject {
    Q_OBJECT

public:
    // A bus that is not connected means no tray icon: the window stays and closing it quits.
    Session(MainWindow& window, QDBusConnection bus, Autostart autostart, QObject* parent = nullptr);

    // Shows the window, unless startHidden and a panel can show the icon.
    void start(bool startHidden);
    tray::TrayIcon::State trayState() const;

public slots:
    // "Konfiguration..." in the tray menu, and the window's coming up for a plugged adapter.
    void showWindow();
    // A second start of the program, with its launcher's activation token (empty when it had none).
    void activate(const QString& activationToken);

private:
    void toggleWindow();
    void followTray(tray::TrayIcon::State state);
    void followAdapter(bool held);
    void showProfiles(const QStringList& names, const QString& inUse);
    // A failure is one line on stderr, and the box shows what is on disk. An entry that would start nothing
    // (the command is not on the search path) is not written, and the status line says so.
    void setStartWithSession(bool on);

    MainWindow& window_;
    Autostart autostart_;
    QMenu menu_;
    QActionGroup* profiles_ = nullptr;
    QAction* profilesEnd_ = nullptr;  // the separator under the profiles
    tray::TrayIcon* tray_ = nullptr;
    bool shownByPlug_ = false;
};
