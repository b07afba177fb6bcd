/*
 * Builds a MainWindow without showing it and checks its start state: eight unticked option boxes
 * and a channel spin box at 12, its maximum, with minimum 3.
 */
#include <QCheckBox>
#include <QSpinBox>
#include <QTest>

#include "desktop/main_window.h"

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsTheNineControlsInTheirStartState() {
        MainWindow window;
        for (std::size_t bit = 0; bit < 8; ++bit) QVERIFY(!window.OptionBox(bit)->isChecked());
        QCOMPARE(window.ChannelSpinBox()->value(), 12);
        QCOMPARE(window.ChannelSpinBox()->minimum(), 3);
        QCOMPARE(window.ChannelSpinBox()->maximum(), 12);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
