// The captions: the Windows program's German ones under a German locale, English under any other; each
// control carries its caption as its accessible name.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "desktop/main_window.h"
#include "desktop/profile_bar.h"
#include "desktop/translation.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

// Ten texts in a fixed order, which the expected lists below follow: the eight option boxes by
// bit, then the two labels. The labels are looked up by object name, so renaming them in the
// window breaks this lookup.
QStringList Captions(const MainWindow& window) {
    QStringList captions;
    for (std::size_t bit = 0; bit < 8; ++bit) captions << window.OptionBox(bit)->text();
    captions << window.findChild<QLabel*>(QStringLiteral("FromChannel"))->text()
             << window.findChild<QLabel*>(QStringLiteral("ToButtons"))->text();
    return captions;
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test. The translation belongs to the application, which outlives the
    // windows, so German would otherwise carry over into the tab order test, which installs no
    // language itself and compares English text.
    void cleanup() { InstallTranslation(*qApp, QLocale::c()); }

    void GermanUnderAGermanLocale() {
        const ScratchConfigHome home;
        Testbed bed;
        // Austria here and Germany in the next test: the German captions must depend on the
        // language, not on the country. The translation is installed before the window is built.
        InstallTranslation(*qApp, QLocale(QLocale::German, QLocale::Austria));
        MainWindow window;
        QCOMPARE(Captions(window), (QStringList{"X invertieren", "Y invertieren", "Z invertieren", "rX invertieren",
                                                "rY invertieren", "Kanal 1 und 2 tauschen", "Kanal 3 und 4 tauschen",
                                                "Kanal 1,2 und Kanal 3,4 tauschen", "ab Kanal", "zu Buttons"}));
        // No adapter was added to the testbed, so this is the line for an empty one.
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("Kein Adapter angeschlossen"));
    }

    // Qt's own dialogs speak the window's German too: the name dialog's buttons and the whole file dialog.
    void QtsOwnDialogsInGermanUnderAGermanLocale() {
        const ScratchConfigHome home;
        Testbed bed;
        InstallTranslation(*qApp, QLocale(QLocale::German, QLocale::Germany));
        MainWindow window;
        window.show();
        window.Profiles()->Button(design::ProfileButton::New)->click();
        QInputDialog* name = nullptr;
        // The lambda stores the dialog while it polls, so `name` is set once the wait succeeds.
        // Being found is not enough: the dialog must be visible too.
        QVERIFY(QTest::qWaitFor([&] { return (name = window.findChild<QInputDialog*>()) && name->isVisible(); }));
        QStringList buttons;
        for (QAbstractButton* button : name->findChild<QDialogButtonBox*>()->buttons()) buttons << button->text();
        // The order of the buttons depends on the platform's style; sorting makes the comparison
        // independent of it.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Abbrechen", "OK"}));
        name->reject();

        window.Profiles()->Button(design::ProfileButton::Import)->click();
        QFileDialog* files = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (files = window.findChild<QFileDialog*>()) && files->isVisible(); }));
        QStringList labels;
        // These are the object names inside Qt's own file dialog; a native dialog would have no
        // such children.
        for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            labels << files->findChild<QLabel*>(QString::fromLatin1(label))->text();
        }
        QCOMPARE(labels, (QStringList{"Suchen in:", "Datei&name:", "Dateien des Typs:"}));
        QCOMPARE(files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text(),
                 QStringLiteral("&Öffnen"));
        files->reject();
    }

    void EnglishUnderAnyOther() {
        const ScratchConfigHome home;
        Testbed bed;
        // French stands for a language without captions of its own, which falls back to English.
        InstallTranslation(*qApp, QLocale(QLocale::French, QLocale::France));
        MainWindow window;
        QCOMPARE(Captions(window), (QStringList{"Invert X", "Invert Y", "Invert Z", "Invert rX", "Invert rY",
                                                "Swap channels 1 and 2", "Swap channels 3 and 4",
                                                "Swap channels 1,2 with channels 3,4", "From channel", "on as buttons"}));
    }

    void EachControlIsNamedByItsCaptionInTabOrder() {
        const ScratchConfigHome home;
        Testbed bed;
        // The options are disabled while no adapter is there, and the walk below skips disabled
        // widgets.
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QWidget* focus = window.OptionBox(0);
        focus->setFocus();
        // Each round checks the widget that Tab has reached, then steps past those that cannot
        // take the focus. After bit 7 that step has to land on the spin box.
        for (std::size_t bit = 0; bit < 8; ++bit) {
            QCOMPARE(focus, static_cast<QWidget*>(window.OptionBox(bit)));
            QCOMPARE(focus->accessibleName(), window.OptionBox(bit)->text());
            focus = focus->nextInFocusChain();
            while (focus->focusPolicy() == Qt::NoFocus || !focus->isEnabled()) focus = focus->nextInFocusChain();
        }
        QCOMPARE(focus, static_cast<QWidget*>(window.ChannelSpinBox()));
        // The spin box is named by both labels joined: "From channel" and "on as buttons".
        QCOMPARE(window.ChannelSpinBox()->accessibleName(), QStringLiteral("From channel on as buttons"));
    }
};

static RegisterTestClass<CaptionsTest> registered;
#include "captions_test.moc"
