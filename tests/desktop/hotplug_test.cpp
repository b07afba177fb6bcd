// Plug, unplug and re-plug; other devices; a device refused; several adapters; no permission; a refused write.
#include <unistd.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "desktop/main_window.h"
#include "desktop/translation.h"
#include "linux/permission_fix.h"
#include "test_classes.h"
#include "window_driver.h"

// Drives a MainWindow against the device nodes of a Testbed and checks the status line, the option
// controls, the held signal and the reports a node received. The scratch configuration and the
// nodes meant to be there from the start are set up before the window, which looks for an adapter
// as it starts. Later plugs and unplugs reach it through the event loop, so their effect is
// awaited with the QTRY macros. In the reports, the middle byte carries the ticked options, box n
// adding 1 << n: box 1 gives 02, box 4 gives 10.
class HotplugTest : public QObject {
    Q_OBJECT

private slots:
    // Devices with the adapter's identifiers and another output report: the status names the device and
    // why, as `tarvik-rc list` does, at the start and on plug; in the window's language.
    void NamesARefusedDeviceAndWhy() {
        constexpr const char* kNineByteOutput = "05 01 09 04 A1 01 09 30 15 00 26 FF 00 75 08 95 01 81 02 95 08 91 02 C0";
        constexpr const char* kNumberedOutput =
            "05 01 09 04 A1 01 85 01 09 30 15 00 26 FF 03 75 10 95 01 81 02"
            "   85 02 06 00 FF 09 01 26 FF 00 75 08 95 02 91 02 C0";
        const ScratchConfigHome home;
        Testbed bed;
        const std::string nine = bed.AddHidraw({0, kNineByteOutput});
        {
            // The German status line is made while this window is constructed, so the language
            // goes back to C right after it and before the second window, which must speak
            // English. The block ends the German window before the other one starts.
            InstallTranslation(*qApp, QLocale(QLocale::German, QLocale::Germany));
            const MainWindow german;
            InstallTranslation(*qApp, QLocale::c());
            QCOMPARE(german.StatusLine()->text(),
                     QStringLiteral("Kein Adapter angeschlossen: /dev/hidraw0 abgelehnt, Ausgabebericht von 9 Bytes "
                                    "statt 3"));
        }
        MainWindow window;
        window.show();
        QVERIFY(OptionsDisabled(window));
        QCOMPARE(window.StatusLine()->text(),
                 QStringLiteral("No adapter plugged in: /dev/hidraw0 refused, output report of 9 bytes, not 3"));

        bed.Unplug(nine);
        QTRY_COMPARE(window.StatusLine()->text(), QStringLiteral("No adapter plugged in"));
        // Adding the node alone announces nothing; the "add" event is what makes the running
        // window look at it.
        bed.Uevent(bed.AddHidraw({1, kNumberedOutput}), "add");
        QTRY_COMPARE(window.StatusLine()->text(),
                     QStringLiteral("No adapter plugged in: /dev/hidraw1 refused, output report numbered 2, the "
                                    "adapter's has no number"));
        QVERIFY(OptionsDisabled(window));

        // The adapter beside it is taken.
        bed.Uevent(bed.AddHidraw({2, kAdapterDescriptor}), "add");
        QTRY_VERIFY(OptionsEnabled(window));
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("/dev/hidraw2  usb 1-2"));
    }

    // The held signal is counted from a window without an adapter, so each later count is a
    // change: 1 on plug, 2 on unplug, 3 on re-plug. The mouse must add nothing to it, neither
    // coming nor going.
    void FollowsPlugUnplugAndReplugOfTheAdapterOnly() {
        const ScratchConfigHome home;
        Testbed bed;
        MainWindow window;
        window.show();
        QSignalSpy held(&window, &MainWindow::adapterHeldChanged);
        QVERIFY(OptionsDisabled(window));

        const std::string other = bed.AddHidraw({1, "05 01 09 02 A1 01 C0", 0x2000});  // a mouse
        const std::string adapter = bed.AddHidraw({0, kAdapterDescriptor});
        bed.Uevent(other, "add");
        bed.Uevent(adapter, "add");
        QTRY_VERIFY(OptionsEnabled(window));
        QCOMPARE(held.count(), 1);
        QCOMPARE(held.at(0).at(0).toBool(), true);
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("/dev/hidraw0  usb 1-0"));

        Tick(window.OptionBox(1));
        // Nothing was saved, so taking the adapter sent nothing and the click's report is the
        // first one on the node.
        QCOMPARE(Written(bed, 0, 1), std::string("00 02 0C"));

        bed.Unplug(other);  // another device going changes nothing
        // That nothing happens can't be polled for, so the event gets a fixed time to arrive
        // before the state is checked.
        QTest::qWait(100);
        QVERIFY(OptionsEnabled(window));
        QCOMPARE(held.count(), 1);

        bed.Unplug(adapter);
        QTRY_VERIFY(OptionsDisabled(window));
        QCOMPARE(held.count(), 2);
        QCOMPARE(held.at(1).at(0).toBool(), false);
        QVERIFY(window.OptionBox(1)->isChecked());  // the configuration stays in the window
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("No adapter plugged in"));

        // Plugged in again, on another port: it is a new node, and it gets the configuration set before.
        bed.Uevent(bed.AddHidraw({2, kAdapterDescriptor}), "add");
        QTRY_VERIFY(OptionsEnabled(window));
        QCOMPARE(held.count(), 3);
        // No box was clicked since the plug: taking the adapter sends the kept configuration by
        // itself. Box 0 then adds its bit to it, 02 | 01 = 03.
        QCOMPARE(Written(bed, 2, 1), std::string("00 02 0C"));
        Tick(window.OptionBox(0));
        QCOMPARE(Written(bed, 2, 1), std::string("00 03 0C"));
    }

    // Only the node held at the moment may receive reports. Written returns what came since its
    // last call, so an empty string means no new report, even on a node that had one earlier.
    void HoldsTheFirstOfSeveralAndSwitchesByTheSelector() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({2, kAdapterDescriptor, 0x1110, "A0042"});
        bed.AddHidraw({3, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QComboBox* selector = window.AdapterSelector();
        QVERIFY(selector->isVisible());
        QCOMPARE(selector->count(), 2);
        QCOMPARE(selector->itemText(0), QStringLiteral("/dev/hidraw2  usb 1-2  serial A0042"));
        QCOMPARE(selector->itemText(1), QStringLiteral("/dev/hidraw3  usb 1-3"));
        QCOMPARE(selector->currentIndex(), 0);

        Tick(window.OptionBox(4));
        QCOMPARE(Written(bed, 2, 1), std::string("00 10 0C"));
        QCOMPARE(Written(bed, 3, 1), std::string());

        QSignalSpy held(&window, &MainWindow::adapterHeldChanged);
        selector->setCurrentIndex(1);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
        // emits it by hand.
        emit selector->activated(1);
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("/dev/hidraw3  usb 1-3"));
        QCOMPARE(Written(bed, 3, 1), std::string("00 10 0C"));  // the one taken gets the configuration
        Tick(window.OptionBox(4));
        // The second tick clears box 4 again, taking 10 back to 00.
        QCOMPARE(Written(bed, 3, 1), std::string("00 00 0C"));
        QCOMPARE(Written(bed, 2, 1), std::string());
        QCOMPARE(held.count(), 0);  // still holding one

        // The path is spelled out since the one AddHidraw returned was not kept; its parts follow
        // from node number 3. With the held adapter gone, the window falls back to the remaining
        // one, and a single adapter needs no selector.
        bed.Unplug("/sys/devices/pci0000:00/usb1/1-3/1-3:1.0/0003:07C0:1110.0003/hidraw/hidraw3");
        QTRY_COMPARE(window.StatusLine()->text(), QStringLiteral("/dev/hidraw2  usb 1-2  serial A0042"));
        QVERIFY(!selector->isVisible());
        QVERIFY(OptionsEnabled(window));
    }

    // The window tries the node while it is constructed, so only the constructor has to run
    // without write access.
    void WithoutPermissionSaysHowToFixItAndStaysDisabled() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        QCOMPARE(::chmod("/dev/hidraw0", 0444), 0);
        // Root may open anything: take the adapter as a user without write access (and without a
        // configuration of its own, as the scratch one is root's).
        const bool root = ::geteuid() == 0;
        const EnvironmentVariable noConfig("XDG_CONFIG_HOME", std::string("/nonexistent"));
        // Only the effective user changes; the real one stays root, which is what allows the
        // switch back two lines below. Without it, root would open the node in spite of mode 0444.
        if (root) QCOMPARE(::seteuid(65534), 0);
        MainWindow window;
        if (root) QCOMPARE(::seteuid(0), 0);
        window.show();
        QVERIFY(OptionsDisabled(window));
        QVERIFY(!window.HoldsAdapter());
        const QString line = window.StatusLine()->text();
        QVERIFY2(line.contains(QString::fromLatin1(tarvik::kInstallRuleCommand)), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("re-plug the adapter")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("/dev/hidraw0")), qPrintable(line));
    }

    // A failed send must lose neither the tick nor the adapter, so that a later click can deliver
    // both changes.
    void ARefusedWriteIsOneStatusLineAndTheControlsStay() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        // Linux fails every write to /dev/full with ENOSPC, which gives the reason at the end of
        // the status line.
        bed.RedirectNode(0, "/dev/full");
        Tick(window.OptionBox(2));
        QTRY_COMPARE(window.StatusLine()->text(), QStringLiteral("Sending to /dev/hidraw0 failed: No space left on device"));
        QVERIFY(window.OptionBox(2)->isChecked());
        QVERIFY(OptionsEnabled(window));

        // The next change sends everything again.
        QTemporaryDir scratch;
        const QString taken = scratch.filePath(QStringLiteral("taken"));
        // Creates the empty file the node is then pointed at; the temporary QFile closes it at
        // once.
        QFile(taken).open(QIODevice::WriteOnly);
        bed.RedirectNode(0, taken.toLocal8Bit().constData());
        Tick(window.OptionBox(3));
        // The report holds the whole state, not just the last click: 04 from the refused box 2 and
        // 08 from box 3 make 0C.
        QTRY_COMPARE(Hex(ReadFile(taken.toStdString())), std::string("00 0C 0C"));
        // A send that succeeds replaces the failure with the adapter's own line.
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("/dev/hidraw0  usb 1-0"));
    }
};

static RegisterTestClass<HotplugTest> registered;
#include "hotplug_test.moc"
