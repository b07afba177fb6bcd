#include "desktop/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "desktop/main_window_design.h"

namespace {

// Replaces the catalogue installed under this name by the one at `file`, when it loads; none when it does not.
void Replace(QCoreApplication& application, const QString& name, const QString& file) {
    if (auto* previous = application.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    if (file.isEmpty()) return;
    auto* translator = new QTranslator(&application);
    translator->setObjectName(name);
    if (translator->load(file)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void InstallTranslation(QCoreApplication& application, const QLocale& locale) {
    const bool german = locale.language() == QLocale::German;
    Replace(application, QStringLiteral("EnglishTranslation"),
            german ? QString() : QStringLiteral(":/i18n/tarvik-rc-gui_en.qm"));
    // Qt's own texts (the file dialog, OK and Cancel) in the same language as the program's: Qt's catalogue for
    // German, none (Qt's English) otherwise.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    Replace(application, QStringLiteral("QtTranslation"),
            german ? qtFolder + QStringLiteral("/qtbase_de.qm") : QString());
}

QString Caption(const wchar_t* german) {
    // The Windows program's caption "Kanal  1,2 und Kanal 3,4 tauschen" has two blanks, kept there as it has always
    // shown them; this window has no such past and shows one.
    return QCoreApplication::translate(design::kCaptionContext, QString::fromWCharArray(german).toUtf8().constData())
        .simplified();
}
