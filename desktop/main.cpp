#include <QApplication>
#include <QLocale>

#include "desktop/app_id.h"
#include "desktop/main_window.h"
#include "desktop/translation.h"
#include "desktop/window_placement.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik RC"));
    QApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    InstallTranslation(application, QLocale::system());
    MainWindow window;
    PlaceAtBottomRight(window);
    window.show();
    return application.exec();
}
