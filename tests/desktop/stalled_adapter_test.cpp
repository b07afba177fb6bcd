// An adapter that does not take its reports: the kernel's hidraw write then waits for it, up to the USB
// timeout for each report. The fake node is a FIFO that is full and that nobody reads, which makes a write
// wait in the same way, until the adapter (here a thread of the test) takes reports again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "desktop/main_window.h"
#include "linux/unique_fd.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

std::string Drain(int fd) {
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
}

}  // namespace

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

        const ScratchFolder scratch;
        const std::string fifo = scratch.Path() + "/stalled";
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const tarvik::UniqueFd adapter(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        QVERIFY(adapter);
        std::size_t filler = 0;
        while (::write(adapter.Get(), "   ", 3) == 3) filler += 3;
        bed.RedirectNode(0, fifo.c_str());

        // The adapter comes back after a while; the clicks before that must not wait for it.
        std::atomic<bool> back = false;
        std::string taken;
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            back = true;
            taken = Drain(adapter.Get());
        });
        for (std::size_t bit = 0; bit < 3; ++bit) Tick(window.OptionBox(bit));
        const bool clicksWaited = back;
        later.join();
        QVERIFY(!clicksWaited);
        QTRY_VERIFY((taken += Drain(adapter.Get())).size() >= filler + 9);
        QCOMPARE(Hex(taken.substr(filler)), std::string("00 01 0C 00 03 0C 00 07 0C"));
    }
};

static RegisterTestClass<StalledAdapterTest> registered;
#include "stalled_adapter_test.moc"
