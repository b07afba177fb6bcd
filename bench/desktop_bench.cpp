// tarvik-rc-gui beside a minimal Qt Widgets tray program, both with one simulated adapter present: start to
// window shown, CPU with the window shown and a stream of 1,000 input reports a second, CPU in the tray (the
// window closed) with the adapter held and still streaming, peak RSS. The stream's CPU is set beside a
// minimal Qt window that repaints five bars once per frame (the least moving bars cost), as is the same stream
// of reports one byte too long, which the window drops and counts; and beside the same bar window reading the node
// as the window does, all that is pending once per frame. Prints the rows of a Markdown table.
// Run inside an X display without a window manager, or under sway (SWAYSOCK set: the programs are then told
// to use Wayland), with a session bus with a StatusNotifierWatcher, and umockdev's preload library:
//   umockdev-wrapper desktop_bench tarvik-rc-gui minimal_qt_tray minimal_qt_bars [starts] [idle seconds]
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/process_usage.h"
#include "bench/sway_windows.h"
#include "bench/x11_windows.h"
#include "tools/demo-adapter/demo_testbed.h"
#include "tools/demo-adapter/stick_sweep.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kShowTimeout = std::chrono::seconds(10);
constexpr auto kStreamInterval = std::chrono::microseconds(1000);
constexpr double kSettleSeconds = 1.0;
// The stream's CPU is the median of several windows, so that a moment of load from elsewhere on the
// machine does not decide it.
constexpr int kStreamWindows = 5;
constexpr double kStreamWindowSeconds = 2.0;

// The adapter's end of a node that is a FIFO in packet mode: the window's reads are then the kernel's own, as cheap
// as hidraw's, where a node answered through umockdev's preload costs a round trip to this process per read, which
// the bare bar window beside it never pays. It models: one report per read (each write here is one packet; a read
// gets at most one, and a shorter read loses the rest); a queue of 64 reports that leaves out the newer ones when
// full; an open sees only the reports sent after it (this end writes only while a reader has the node open and lets
// go once none has, and with the last opener the pipe goes away with what it held); a read with nothing pending fails
// with EAGAIN (once it has written, this end stays until the reader has gone, so that the reader never meets the end
// of file a FIFO gives without a writer). HIDIOCGINPUT is refused, a pipe has no such request (ENOTTY), as by a device
// that stalls GET_REPORT. What the program writes would come back to its own reads: it runs with no saved
// configuration, so it sends nothing when it takes the adapter.
class AdapterEnd {
public:
    // What the stream sends: the adapter's input reports, or reports one byte too long, as a device that is
    // not quite the adapter might send, every one of which the window's reader drops.
    enum class Reports { Whole, OneByteTooLong };

    explicit AdapterEnd(std::string fifo) : fifo_(std::move(fifo)) {}

    // One report per interval for `seconds`.
    void Stream(double seconds, Reports reports = Reports::Whole) {
        timespec next{};
        ::clock_gettime(CLOCK_MONOTONIC, &next);
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::string report = StickSweepReport(std::chrono::duration<double>(Clock::now() - start_).count(), 0);
            if (reports == Reports::OneByteTooLong) report += '\0';
            Send(report);
            next.tv_nsec += std::chrono::nanoseconds(kStreamInterval).count();
            if (next.tv_nsec >= 1'000'000'000) {
                next.tv_nsec -= 1'000'000'000;
                ++next.tv_sec;
            }
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
    }

    // Reports sent so far, and of them those the node's readers took, each with a read of its own.
    std::uint64_t Sent() const { return sent_; }
    std::uint64_t ReportsRead() const { return sent_ - lost_ - Pending(); }

    // Whether a write here is one packet: the kernel's pipe in packet mode, set on this end.
    bool Packets() {
        const int probe = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        const bool packets = probe >= 0 && ::fcntl(probe, F_SETFL, ::fcntl(probe, F_GETFL) | O_DIRECT) == 0;
        if (probe >= 0) ::close(probe);
        return packets;
    }

    void LetGo() {
        if (writer_ < 0) return;
        lost_ += Pending();
        ::close(writer_);
        writer_ = -1;
    }
    ~AdapterEnd() { LetGo(); }
    AdapterEnd(const AdapterEnd&) = delete;
    AdapterEnd& operator=(const AdapterEnd&) = delete;

private:
    std::uint64_t Pending() const {
        int bytes = 0;
        if (writer_ < 0 || ::ioctl(writer_, FIONREAD, &bytes) != 0) return 0;
        return static_cast<std::uint64_t>(bytes) / reportSize_;
    }

    void Send(const std::string& report) {
        // Without a reader the open fails (ENXIO): the report goes nowhere, as to no open of hidraw.
        if (writer_ < 0) {
            writer_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer_ < 0) return;
            ::fcntl(writer_, F_SETFL, ::fcntl(writer_, F_GETFL) | O_DIRECT);
            // One page per packet: 64 of them hold hidraw's queue.
            ::fcntl(writer_, F_SETPIPE_SZ, kQueueLength * ::sysconf(_SC_PAGESIZE));
        }
        reportSize_ = report.size();
        const ssize_t written = ::write(writer_, report.data(), report.size());
        if (written == static_cast<ssize_t>(report.size())) {
            ++sent_;
        } else if (written < 0 && errno == EPIPE) {
            LetGo();  // the reader closed: what it left unread goes with the pipe
        }
        // EAGAIN: the queue is full, and the newer report is left out.
    }

    static constexpr long kQueueLength = 64;
    std::string fifo_;
    int writer_ = -1;
    std::uint64_t sent_ = 0;
    std::uint64_t lost_ = 0;  // left unread when the reader closed
    std::size_t reportSize_ = 1;
    Clock::time_point start_ = Clock::now();
};

class Program {
public:
    explicit Program(const char* path, const char* argument = nullptr) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(path, path, argument, static_cast<char*>(nullptr));
            std::perror(path);
            ::_exit(127);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (Running()) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    bool Running() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
        return pid_ > 0;
    }

private:
    pid_t pid_;
};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds from the start to the window being mapped; negative when it never showed.
template <typename Windows>
double StartToShown(const char* path, Windows& windows) {
    const auto start = Clock::now();
    Program program(path);
    const bool shown = windows.WaitForMap(program.Pid(), start + kShowTimeout) != 0;
    return shown ? Milliseconds(Clock::now() - start) : -1;
}

struct LongRun {
    bool shown = false;
    bool hidden = false;
    struct Stream {
        double percent = 0;  // of one core, median of the windows
        std::uint64_t sent = 0;
        std::uint64_t read = 0;  // one report a read
    };
    Stream whole;
    Stream otherLength;  // reports of another length, when asked for
    double trayMs = 0;
    double peakKib = 0;
};

// The program's CPU while the adapter streams, the median of the windows, in % of one core; and the reports sent and
// read meanwhile.
LongRun::Stream StreamCpu(pid_t pid, AdapterEnd& adapter, AdapterEnd::Reports reports) {
    adapter.Stream(kSettleSeconds, reports);
    const std::uint64_t sentBefore = adapter.Sent();
    const std::uint64_t readBefore = adapter.ReportsRead();
    std::vector<double> windowPercents;
    for (int i = 0; i < kStreamWindows; ++i) {
        const double streamStart = CpuNanoseconds(pid);
        adapter.Stream(kStreamWindowSeconds, reports);
        windowPercents.push_back((CpuNanoseconds(pid) - streamStart) / (kStreamWindowSeconds * 1e9) * 100);
    }
    return {Median(windowPercents), adapter.Sent() - sentBefore, adapter.ReportsRead() - readBefore};
}

template <typename Windows>
LongRun MeasureLongRun(const char* path, Windows& windows, AdapterEnd& adapter, int idleSeconds,
                       bool otherLength = false, const char* argument = nullptr) {
    LongRun run;
    Program program(path, argument);
    const auto window = windows.WaitForMap(program.Pid(), Clock::now() + kShowTimeout);
    run.shown = window != 0;
    if (!run.shown) return run;
    run.whole = StreamCpu(program.Pid(), adapter, AdapterEnd::Reports::Whole);
    if (otherLength) run.otherLength = StreamCpu(program.Pid(), adapter, AdapterEnd::Reports::OneByteTooLong);
    run.peakKib = PeakRssKib(program.Pid());

    windows.Close(window);
    // Closed, the window of a program without a tray icon ends it: there is no tray to measure then.
    run.hidden = windows.WaitForUnmap(window, Clock::now() + kShowTimeout);
    adapter.Stream(kSettleSeconds);
    run.hidden = run.hidden && program.Running();
    if (!run.hidden) return run;
    const double trayStart = CpuNanoseconds(program.Pid());
    adapter.Stream(idleSeconds);
    run.trayMs = (CpuNanoseconds(program.Pid()) - trayStart) / 1e6;
    run.peakKib = std::max(run.peakKib, PeakRssKib(program.Pid()));
    return run;
}

std::string Figure(double value, bool measured, const char* format) {
    if (!measured) return "not measured";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

template <typename Windows>
int Bench(const char* program, const char* reference, const char* bars, int starts, int idleSeconds) {
    DemoTestbed bed;
    if (bed.Plug() < 0) return 1;
    const std::string fifo = bed.HandOverNode();
    if (::unlink(fifo.c_str()) != 0 || ::mkfifo(fifo.c_str(), 0600) != 0) {
        std::perror(fifo.c_str());
        return 1;
    }
    AdapterEnd adapter(fifo);
    if (!adapter.Packets()) {
        std::fprintf(stderr, "desktop_bench: this kernel's pipes have no packet mode\n");
        return 1;
    }
    Windows windows;

    std::vector<double> programStarts;
    std::vector<double> referenceStarts;
    int notShown = 0;
    for (int i = 0; i < starts; ++i) {
        // Turn about, so that a slow stretch of the machine costs both the same.
        for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
            const double ms = StartToShown(ours ? program : reference, windows);
            if (ms < 0)
                ++notShown;
            else
                (ours ? programStarts : referenceStarts).push_back(ms);
            // The session bus lets go of the single-instance name once the process is gone.
            ::usleep(200'000);
        }
    }
    // Each program has ended when the adapter's end lets go.
    const LongRun ours = MeasureLongRun(program, windows, adapter, idleSeconds, true);
    adapter.LetGo();
    const LongRun theirs = MeasureLongRun(reference, windows, adapter, idleSeconds);
    adapter.LetGo();
    const LongRun floor = MeasureLongRun(bars, windows, adapter, 0);
    adapter.LetGo();
    const LongRun reading = MeasureLongRun(bars, windows, adapter, 0, false, fifo.c_str());

    const double programStart = Median(programStarts);
    const double referenceStart = Median(referenceStarts);
    std::printf(
        "| start to window shown, adapter present, median of %d (ms) | %s | %s | %s |\n", starts,
        Figure(programStart, !programStarts.empty(), "%.1f").c_str(),
        Figure(referenceStart, !referenceStarts.empty(), "%.1f").c_str(),
        Figure(programStart / referenceStart, !programStarts.empty() && !referenceStarts.empty(), "%.2f").c_str());
    std::printf(
        "| CPU with the window shown, 1,000 input reports/s, median of %d windows of %.0f s (%% of one core) | %s | %s "
        "| - |\n",
        kStreamWindows, kStreamWindowSeconds, Figure(ours.whole.percent, ours.shown, "%.2f").c_str(),
        Figure(theirs.whole.percent, theirs.shown, "%.2f").c_str());
    const auto read = [](const LongRun::Stream& stream) {
        return " (" + std::to_string(stream.read) + " of " + std::to_string(stream.sent) + " reports read)";
    };
    std::printf(
        "| the same beside a minimal Qt window repainting five bars once per frame (%% of one core; goal: at "
        "most 3 and 1.2x) | %s | %s | %s |\n",
        (Figure(ours.whole.percent, ours.shown, "%.2f") + (ours.shown ? read(ours.whole) : "")).c_str(),
        Figure(floor.whole.percent, floor.shown, "%.2f").c_str(),
        Figure(ours.whole.percent / floor.whole.percent, ours.shown && floor.shown, "%.2f").c_str());
    std::printf(
        "| the same beside the minimal bar window reading the same node, all that is pending once per frame (%% of "
        "one core) | %s | %s | %s |\n",
        Figure(ours.whole.percent, ours.shown, "%.2f").c_str(),
        (Figure(reading.whole.percent, reading.shown, "%.2f") + (reading.shown ? read(reading.whole) : "")).c_str(),
        Figure(ours.whole.percent / reading.whole.percent, ours.shown && reading.shown, "%.2f").c_str());
    std::printf(
        "| the same with every report one byte too long, each read dropped and counted in the status line "
        "(%% of one core) | %s | %s | %s |\n",
        (Figure(ours.otherLength.percent, ours.shown, "%.2f") + (ours.shown ? read(ours.otherLength) : "")).c_str(),
        Figure(floor.whole.percent, floor.shown, "%.2f").c_str(),
        Figure(ours.otherLength.percent / floor.whole.percent, ours.shown && floor.shown, "%.2f").c_str());
    std::printf("| CPU in the tray over %d s, adapter held and streaming (ms) | %s | %s | - |\n", idleSeconds,
                Figure(ours.trayMs, ours.hidden, "%.1f").c_str(), Figure(theirs.trayMs, theirs.hidden, "%.1f").c_str());
    std::printf("| peak RSS (KiB) | %s | %s | %s |\n", Figure(ours.peakKib, ours.shown, "%.0f").c_str(),
                Figure(theirs.peakKib, theirs.shown, "%.0f").c_str(),
                Figure(ours.peakKib / theirs.peakKib, ours.shown && theirs.shown, "%.2f").c_str());
    if (notShown > 0) std::printf("\n%d of %d starts showed no window within 10 s.\n", notShown, 2 * starts);
    if (!ours.hidden && ours.shown) std::printf("\nClosing tarvik-rc-gui's window did not hide it: no tray figure.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: umockdev-wrapper desktop_bench tarvik-rc-gui minimal_qt_tray minimal_qt_bars [starts] "
                     "[idle seconds]\n");
        return 2;
    }
    const int starts = argc > 4 ? std::atoi(argv[4]) : 20;
    const int idleSeconds = argc > 5 ? std::atoi(argv[5]) : 60;
    ::signal(SIGPIPE, SIG_IGN);
    if (std::getenv("SWAYSOCK")) {
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        return Bench<SwayWindows>(argv[1], argv[2], argv[3], starts, idleSeconds);
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    return Bench<X11Windows>(argv[1], argv[2], argv[3], starts, idleSeconds);
}
