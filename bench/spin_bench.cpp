// The UI thread's cost of a step of the window's spin box by key repeat, beside a bare spin box with nothing
// connected, in the same run; and what a write to a stalled adapter costs the thread that makes it. The node
// is a FIFO that is full and not read: a stalled device, whose hidraw write waits as this one does. Run on
// the offscreen platform; it starts itself under umockdev-wrapper.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSpinBox>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "adapter_descriptors.h"
#include "desktop/main_window.h"
#include "linux/hidraw_write.h"
#include "linux/unique_fd.h"
#include "scratch.h"
#include "testbed.h"
#include "umockdev_wrapper.h"

namespace {

constexpr int kSteps = 100;

double ThreadCpuMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// Microseconds of this thread's CPU per step: key press and release with auto-repeat, as a held key gives;
// half the steps up, half back down, each one a change.
double StepCost(QSpinBox* box) {
    box->setValue(100);
    const double start = ThreadCpuMicroseconds();
    for (int step = 0; step < kSteps; ++step) {
        const Qt::Key key = step < kSteps / 2 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(box, &release);
        QCoreApplication::processEvents();
    }
    const double cost = (ThreadCpuMicroseconds() - start) / kSteps;
    if (box->value() != 100) std::printf("  (not every step reached the box)\n");
    return cost;
}

// A FIFO held open for reading here and filled: a write to it waits until someone reads.
struct StalledNode {
    StalledNode(const std::string& path) : path(path) {
        ::mkfifo(path.c_str(), 0600);
        fd = tarvik::UniqueFd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        const char filler[3] = {};
        while (::write(fd.Get(), filler, sizeof filler) == sizeof filler) {
        }
    }
    void Drain() {
        char chunk[4096];
        while (::read(fd.Get(), chunk, sizeof chunk) > 0) {
        }
    }
    std::string path;
    tarvik::UniqueFd fd;
};

}  // namespace

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const ScratchConfigHome home;
    QApplication application(argc, argv);
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});

    QSpinBox bare;
    bare.setRange(0, 255);
    bare.show();
    MainWindow window;
    window.show();
    QCoreApplication::processEvents();
    QSpinBox* spin = window.ChannelSpinBox();
    // Room for every step to be a change; the report's byte takes the values, the adapter's range is not the point.
    spin->setRange(0, 255);
    StepCost(&bare);  // warm up both
    StepCost(spin);
    std::printf("spin step by key repeat, UI thread CPU per step (%d steps)\n", kSteps);
    std::printf("  bare QSpinBox, nothing connected: %8.1f us\n", StepCost(&bare));
    std::printf("  the window's spin box:             %8.1f us\n", StepCost(spin));

    const ScratchFolder scratch;
    StalledNode stalled(scratch.Path() + "/stalled");
    const auto wall = [] { return std::chrono::steady_clock::now(); };
    constexpr auto kStall = std::chrono::milliseconds(300);
    std::thread reader([&] {
        std::this_thread::sleep_for(kStall);
        stalled.Drain();
    });
    const auto before = wall();
    const core::ConfigReport report{};
    tarvik::WriteReport(stalled.path, report);
    const double blocked = std::chrono::duration<double, std::milli>(wall() - before).count();
    reader.join();
    std::printf("one write to a node stalled for %lld ms held the writing thread %8.1f ms\n",
                static_cast<long long>(kStall.count()), blocked);

    StalledNode stalledAgain(scratch.Path() + "/stalled-again");
    bed.RedirectNode(0, stalledAgain.path.c_str());
    std::printf("  the window's spin box, adapter stalled: %8.1f us per step\n", StepCost(spin));
    stalledAgain.Drain();
    // The writer catches up once the node is read again; the window goes away only after that.
    std::thread drain([&] {
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            stalledAgain.Drain();
        }
    });
    drain.join();
    return 0;
}
