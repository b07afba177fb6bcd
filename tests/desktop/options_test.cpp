// Each option box and the spin box send the whole configuration at once, as the exact 3-byte report.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "desktop/main_window.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

// Replaces the spin box's text and commits it, by Enter or by moving the focus away with Tab.
// Selecting everything first makes the digits replace the old number instead of joining it.
void TypeAndCommit(QSpinBox* spin, const char* digits, bool byEnter) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::fromLatin1(digits));
    if (byEnter) {
        QTest::keyClick(spin, Qt::Key_Return);
    } else {
        QTest::keyClick(spin, Qt::Key_Tab);  // leaves the field
        QVERIFY(!spin->hasFocus());
    }
}

// Turns the wheel over the middle of the target. 120 is one notch in Qt's angle units, so -1 gives
// -120, a step down; sendEvent delivers it before returning.
void Wheel(QWidget* target, int notches) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

}  // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void EachBoxSendsTheWholeConfiguration() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QVERIFY(OptionsEnabled(window));
        QCOMPARE(Written(bed, 0, 1), std::string());  // taking the adapter sends nothing by itself here

        // The clicks build on each other: the middle byte holds bit n for box n, and the last
        // stays 0C, channel 12. Boxes 1 and 3 give 02 + 08 = 0A, and clicking 1 again leaves 08;
        // at the end F5 loses bit 0 and becomes F4.
        const struct {
            std::size_t bit;
            const char* report;
        } clicks[] = {
            {1, "00 02 0C"}, {3, "00 0A 0C"}, {1, "00 08 0C"}, {3, "00 00 0C"}, {0, "00 01 0C"}, {2, "00 05 0C"},
            {4, "00 15 0C"}, {5, "00 35 0C"}, {6, "00 75 0C"}, {7, "00 F5 0C"}, {0, "00 F4 0C"},
        };
        for (const auto& click : clicks) {
            Tick(window.OptionBox(click.bit));
            QCOMPARE(Written(bed, 0, 1), std::string(click.report));
        }
    }

    void SpinBoxStepsAtOnceAndTypedEntriesOnCommit() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        window.activateWindow();
        // A widget has the focus only in the active window, so the key presses and the hasFocus()
        // check wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // With box 0 ticked, the reports below must carry 01 beside the channel: a channel change
        // sends the options too.
        Tick(window.OptionBox(0));
        QCOMPARE(Written(bed, 0, 1), std::string("00 01 0C"));
        QSpinBox* spin = window.ChannelSpinBox();

        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(Written(bed, 0, 1), std::string("00 01 0B"));
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);  // at the bound: nothing more
        // Asks for two reports though one is expected, so that an extra one from the second Up
        // would show: 11 to 12, then stopped.
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));
        Wheel(spin, -1);
        Wheel(spin, -1);
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0B 00 01 0A"));

        TypeAndCommit(spin, "3", true);
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 03"));
        // Typing 10 passes through 1 (below the range): only the committed 10 is sent.
        TypeAndCommit(spin, "10", true);
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0A"));
        TypeAndCommit(spin, "7", false);
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 07"));
        TypeAndCommit(spin, "7", true);  // the same value again: nothing
        QCOMPARE(Written(bed, 0, 1), std::string());
        QCOMPARE(spin->value(), 7);
    }

    void NothingIsSentWithoutAnAdapter() {
        const ScratchConfigHome home;
        // No AddHidraw here, so the window finds nothing to take.
        Testbed bed;
        MainWindow window;
        window.show();
        QVERIFY(OptionsDisabled(window));
        QVERIFY(!window.HoldsAdapter());
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("No adapter plugged in"));
        QVERIFY(!window.AdapterSelector()->isVisible());
    }
};

static RegisterTestClass<OptionsTest> registered;
#include "options_test.moc"
