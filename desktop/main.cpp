/*
 * Starts the desktop program and runs it until its event loop ends. Process-wide preparations come
 * first, then the application object and its options, then the claim on the one-instance name.
 * Only a first start, or one whose claim failed, goes on to build the window and the session that
 * drives it; a second start passes its launch data to the running one and exits.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QLocale>
#include <cstdio>

#include "desktop/app_id.h"
#include "desktop/autostart.h"
#include "desktop/main_window.h"
#include "desktop/quit_signals.h"
#include "desktop/session.h"
#include "desktop/single_instance.h"
#include "desktop/translation.h"
#include "desktop/wayland_frames.h"
#include "desktop/window_placement.h"

int main(int argc, char** argv) {
    QuitSignals::Catch();
    LeaveFramesToWaylandCompositor();
    const QVariantMap launch = SingleInstance::LaunchPlatformData();
    QApplication application(argc, argv);
    const QuitSignals quitSignals;
    QApplication::setApplicationName(QStringLiteral("Tarvik RC"));
    QApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    InstallTranslation(application, QLocale::system());

    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QString::fromLatin1(Autostart::kHiddenOption),
                       QStringLiteral("Start in the tray, when a panel shows tray icons (the autostart entry does).")});
    // Qt ends the process in here for --help or an unknown option, so neither gets as far as
    // claiming the name.
    options.process(application);

    // The name is claimed before the window takes the adapter, so that a second start never touches it.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    SingleInstance instance(bus, QString::fromLatin1(kAppId));
    switch (instance.claim()) {
        case SingleInstance::Claim::First:
            break;
        case SingleInstance::Claim::AlreadyRunning:
            if (instance.activateRunning(launch)) return 0;
            std::fprintf(stderr, "tarvik-rc-gui: already running, but it does not answer: %s\n",
                         qPrintable(instance.error()));
            return 1;
        // Not fatal: the window still opens, just without the guard against a second start. Both
        // formats take one %s, so the same argument fits either.
        case SingleInstance::Claim::Failed:
            std::fprintf(stderr, bus.isConnected() ? "tarvik-rc-gui: no one-instance check (%s)\n"
                                                   : "tarvik-rc-gui: no D-Bus session bus (%s): no tray icon and no "
                                                     "one-instance check\n",
                         qPrintable(instance.error()));
            break;
    }

    // Declared before the session, which refers to it, so it is destroyed after the session and
    // before the application.
    MainWindow window;
    PlaceAtBottomRight(window);
    Session session(window, bus, Autostart(Autostart::DefaultEntryPath(QString::fromLatin1(kAppId))));
    QObject::connect(&instance, &SingleInstance::activationRequested, &session, &Session::activate);
    session.start(options.isSet(QString::fromLatin1(Autostart::kHiddenOption)));
    // Leaving the loop emits aboutToQuit, on which the window saves pending changes; its
    // destructor then retries a save that failed.
    return application.exec();
}
