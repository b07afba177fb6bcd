// Another program's window, to take the focus from tarvik-rc-gui's: a plain Qt window with its own app ID.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("org.tarvikrc.Cover"));
    QLabel window(QStringLiteral("Another program"));
    window.resize(300, 200);
    window.show();
    return application.exec();
}
