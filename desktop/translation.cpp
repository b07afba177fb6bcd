#include "desktop/translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "desktop/main_window_design.h"

void InstallTranslation(QCoreApplication& application, const QLocale& locale) {
    static const QString kName = QStringLiteral("EnglishTranslation");
    if (auto* previous = application.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    if (locale.language() == QLocale::German) return;
    auto* english = new QTranslator(&application);
    english->setObjectName(kName);
    if (english->load(QStringLiteral(":/i18n/tarvik-rc-gui_en.qm"))) {
        QCoreApplication::installTranslator(english);
    }
}

QString Caption(const wchar_t* german) {
    return QCoreApplication::translate(design::kCaptionContext, QString::fromWCharArray(german).toUtf8().constData());
}
