// The reference for the desktop program's start-up, CPU and memory: the least a Qt Widgets tray program can
// be, one small window shown at the start and one tray icon; closing the window leaves it in the tray.
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Minimal tray"));
    QApplication::setQuitOnLastWindowClosed(false);
    QSystemTrayIcon icon(application.style()->standardIcon(QStyle::SP_ComputerIcon));
    icon.show();
    QLabel window(QStringLiteral("Minimal tray"));
    window.resize(250, 250);
    window.show();
    return application.exec();
}
