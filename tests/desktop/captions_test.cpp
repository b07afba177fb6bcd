// The captions: the Windows program's German ones under a German locale, English under any other; each
// control carries its caption as its accessible name.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QTest>

#include "desktop/main_window.h"
#include "desktop/translation.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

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
    void cleanup() { InstallTranslation(*qApp, QLocale::c()); }

    void GermanUnderAGermanLocale() {
        const ScratchConfigHome home;
        Testbed bed;
        InstallTranslation(*qApp, QLocale(QLocale::German, QLocale::Austria));
        MainWindow window;
        QCOMPARE(Captions(window), (QStringList{"X invertieren", "Y invertieren", "Z invertieren", "rX invertieren",
                                                "rY invertieren", "Kanal 1 und 2 tauschen", "Kanal 3 und 4 tauschen",
                                                "Kanal  1,2 und Kanal 3,4 tauschen", "ab Kanal", "zu Buttons"}));
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("Kein Adapter angeschlossen"));
    }

    void EnglishUnderAnyOther() {
        const ScratchConfigHome home;
        Testbed bed;
        InstallTranslation(*qApp, QLocale(QLocale::French, QLocale::France));
        MainWindow window;
        QCOMPARE(Captions(window), (QStringList{"Invert X", "Invert Y", "Invert Z", "Invert rX", "Invert rY",
                                                "Swap channels 1 and 2", "Swap channels 3 and 4",
                                                "Swap channels 1,2 with channels 3,4", "From channel", "on as buttons"}));
    }

    void EachControlIsNamedByItsCaptionInTabOrder() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QWidget* focus = window.OptionBox(0);
        focus->setFocus();
        for (std::size_t bit = 0; bit < 8; ++bit) {
            QCOMPARE(focus, static_cast<QWidget*>(window.OptionBox(bit)));
            QCOMPARE(focus->accessibleName(), window.OptionBox(bit)->text());
            focus = focus->nextInFocusChain();
            while (focus->focusPolicy() == Qt::NoFocus || !focus->isEnabled()) focus = focus->nextInFocusChain();
        }
        QCOMPARE(focus, static_cast<QWidget*>(window.ChannelSpinBox()));
        QCOMPARE(window.ChannelSpinBox()->accessibleName(), QStringLiteral("From channel on as buttons"));
    }
};

static RegisterTestClass<CaptionsTest> registered;
#include "captions_test.moc"
