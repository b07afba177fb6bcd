// An adapter that does not take its reports: the kernel's hidraw write then waits for it, up to the USB
// timeout for each report. The fake node is a FIFO that is full and that nobody reads, which makes a write
// wait in the same way, until the adapter (here a thread of the test) takes reports again.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "desktop/setup_dialog.h"
#include "linux/config_file.h"
#include "test_classes.h"
#include "window_driver.h"

class StalledAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void TheWindowGoesOnAndTheReportsFollowInOrderOnceTheAdapterTakesThem() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 1), std::string());

        const StalledNode node(bed, 0);
        const int adapter = node.Fd();
        const std::size_t filler = node.Filler();

        // The adapter comes back after a while; the clicks before that must not wait for it.
        std::atomic<bool> back = false;
        std::string taken;
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            back = true;
            taken = Drain(adapter);
        });
        for (std::size_t bit = 0; bit < 3; ++bit) Tick(window.OptionBox(bit));
        const bool clicksWaited = back;
        later.join();
        QVERIFY(!clicksWaited);
        QTRY_VERIFY((taken += Drain(adapter)).size() >= filler + 9);
        QCOMPARE(Hex(taken.substr(filler)), std::string("00 01 0C 00 03 0C 00 07 0C"));
    }

    // Cancelled while its first send still waits for the adapter, the setup sends the saved configuration back behind
    // it all the same.
    void ASetupCancelledWhileItsSendWaitsSendsTheSavedConfigurationBack() {
        const ScratchConfigHome home;
        core::SavedConfig saved;
        saved.options.options[0] = true;
        QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), saved), std::string());
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 1), std::string("00 01 0C"));
        const StalledNode node(bed, 0);

        window.SetUpButton()->click();
        QPointer<SetupDialog> dialog = window.findChild<SetupDialog*>();
        QVERIFY(dialog);
        dialog->findChild<QDialogButtonBox*>()->buttons().front()->click();
        QTRY_VERIFY(!dialog);
        std::string taken;
        QTRY_VERIFY((taken += Drain(node.Fd())).size() >= node.Filler() + 6);
        QTest::qWait(200);
        taken += Drain(node.Fd());
        QCOMPARE(Hex(taken.substr(node.Filler())), std::string("00 00 0C 00 01 0C"));
    }
};

static RegisterTestClass<StalledAdapterTest> registered;
#include "stalled_adapter_test.moc"
