#include <QApplication>

#include "desktop/app_id.h"
#include "desktop/main_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik RC"));
    QApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    MainWindow window;
    window.show();
    return application.exec();
}
