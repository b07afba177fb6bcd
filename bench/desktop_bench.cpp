// tarvik-rc-gui beside a minimal Qt Widgets tray program, both with one simulated adapter present: start to
// window shown, CPU with the window shown and a stream of 1,000 input reports a second, CPU in the tray (the
// window closed) with the adapter held and still streaming, peak RSS. The stream's CPU is set beside a
// minimal Qt window that repaints five bars once per frame (the least moving bars cost), as is the same stream
// of reports one byte too long, which the window drops and counts. Prints the rows of a Markdown table.
// Run inside an X display without a window manager, or under sway (SWAYSOCK set: the programs are then told
// to use Wayland), with a session bus with a StatusNotifierWatcher, and umockdev's preload library:
//   umockdev-wrapper desktop_bench tarvik-rc-gui minimal_qt_tray minimal_qt_bars [starts] [idle seconds]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// The adapter's end of the node, one report per packet: the program's reads get one report each, as from
// hidraw. Sends input reports and takes what the program writes.
class AdapterEnd {
public:
    // What the stream sends: the adapter's input reports, or reports one byte too long, as a device that is
    // not quite the adapter might send, every one of which the window's reader drops.
    enum class Reports { Whole, OneByteTooLong };

    AdapterEnd(DemoTestbed& bed, int node) : bed_(bed), node_(node) {
        ::fcntl(node_, F_SETFL, ::fcntl(node_, F_GETFL) | O_NONBLOCK);
    }

    // One report per interval for `seconds`; while the program does not read, the node's queue fills and the
    // newer ones are left out.
    void Stream(double seconds, Reports reports = Reports::Whole) {
        timespec next{};
        ::clock_gettime(CLOCK_MONOTONIC, &next);
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::string report = StickSweepReport(std::chrono::duration<double>(Clock::now() - start_).count(), 0);
            if (reports == Reports::OneByteTooLong) report += '\0';
            [[maybe_unused]] const ssize_t written = ::write(node_, report.data(), report.size());
            Drain();
            next.tv_nsec += std::chrono::nanoseconds(kStreamInterval).count();
            if (next.tv_nsec >= 1'000'000'000) {
                next.tv_nsec -= 1'000'000'000;
                ++next.tv_sec;
            }
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
    }
    void Drain() {
        char written[256];
        while (::read(node_, written, sizeof written) > 0) {
        }
    }

    // Reads so far that the window's reader drops: those given anything but one whole input report (it takes
    // only reads of exactly the report's length), counted where the node answers them.
    std::uint64_t ReadsDropped() {
        const std::size_t whole = StickSweepReport(0, 0).size();
        std::uint64_t dropped = 0;
        for (const auto& [length, count] : bed_.AnsweredReads()) {
            if (length != whole) dropped += count;
        }
        return dropped;
    }

private:
    DemoTestbed& bed_;
    int node_;
    Clock::time_point start_ = Clock::now();
};

class Program {
public:
    explicit Program(const char* path) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(path, path, static_cast<char*>(nullptr));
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
double StartToShown(const char* path, Windows& windows, AdapterEnd& adapter) {
    const auto start = Clock::now();
    Program program(path);
    const bool shown = windows.WaitForMap(program.Pid(), start + kShowTimeout) != 0;
    const double elapsed = Milliseconds(Clock::now() - start);
    adapter.Drain();
    return shown ? elapsed : -1;
}

struct LongRun {
    bool shown = false;
    bool hidden = false;
    double streamPercent = 0;  // of one core, median of the windows
    std::uint64_t streamDrops = 0;
    double otherLengthPercent = 0;  // the same with reports of another length, when asked for
    std::uint64_t otherLengthDrops = 0;
    double trayMs = 0;
    double peakKib = 0;
};

// The program's CPU while the adapter streams, the median of the windows, in % of one core; and the reads
// dropped meanwhile.
std::pair<double, std::uint64_t> StreamCpu(pid_t pid, AdapterEnd& adapter, AdapterEnd::Reports reports) {
    adapter.Stream(kSettleSeconds, reports);
    const std::uint64_t dropsBefore = adapter.ReadsDropped();
    std::vector<double> windowPercents;
    for (int i = 0; i < kStreamWindows; ++i) {
        const double streamStart = CpuNanoseconds(pid);
        adapter.Stream(kStreamWindowSeconds, reports);
        windowPercents.push_back((CpuNanoseconds(pid) - streamStart) / (kStreamWindowSeconds * 1e9) * 100);
    }
    return {Median(windowPercents), adapter.ReadsDropped() - dropsBefore};
}

template <typename Windows>
LongRun MeasureLongRun(const char* path, Windows& windows, AdapterEnd& adapter, int idleSeconds,
                       bool otherLength = false) {
    LongRun run;
    Program program(path);
    const auto window = windows.WaitForMap(program.Pid(), Clock::now() + kShowTimeout);
    run.shown = window != 0;
    if (!run.shown) return run;
    std::tie(run.streamPercent, run.streamDrops) = StreamCpu(program.Pid(), adapter, AdapterEnd::Reports::Whole);
    if (otherLength) {
        std::tie(run.otherLengthPercent, run.otherLengthDrops) =
            StreamCpu(program.Pid(), adapter, AdapterEnd::Reports::OneByteTooLong);
    }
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
    const int node = bed.Plug();
    if (node < 0) return 1;
    AdapterEnd adapter(bed, node);
    Windows windows;

    std::vector<double> programStarts;
    std::vector<double> referenceStarts;
    int notShown = 0;
    for (int i = 0; i < starts; ++i) {
        // Turn about, so that a slow stretch of the machine costs both the same.
        for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
            const double ms = StartToShown(ours ? program : reference, windows, adapter);
            if (ms < 0)
                ++notShown;
            else
                (ours ? programStarts : referenceStarts).push_back(ms);
            // The session bus lets go of the single-instance name once the process is gone.
            ::usleep(200'000);
        }
    }
    const LongRun ours = MeasureLongRun(program, windows, adapter, idleSeconds, true);
    const LongRun theirs = MeasureLongRun(reference, windows, adapter, idleSeconds);
    const LongRun floor = MeasureLongRun(bars, windows, adapter, 0);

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
        kStreamWindows, kStreamWindowSeconds, Figure(ours.streamPercent, ours.shown, "%.2f").c_str(),
        Figure(theirs.streamPercent, theirs.shown, "%.2f").c_str());
    const std::string dropped = " (" + std::to_string(ours.streamDrops) + " reads dropped)";
    std::printf(
        "| the same beside a minimal Qt window repainting five bars once per frame (%% of one core; goal: at "
        "most 3 and 1.2x, no read dropped) | %s | %s | %s |\n",
        (Figure(ours.streamPercent, ours.shown, "%.2f") + (ours.shown ? dropped : "")).c_str(),
        Figure(floor.streamPercent, floor.shown, "%.2f").c_str(),
        Figure(ours.streamPercent / floor.streamPercent, ours.shown && floor.shown, "%.2f").c_str());
    const std::string otherDropped = " (" + std::to_string(ours.otherLengthDrops) + " reads dropped)";
    std::printf(
        "| the same with every report one byte too long, each read dropped and counted in the status line "
        "(%% of one core) | %s | %s | %s |\n",
        (Figure(ours.otherLengthPercent, ours.shown, "%.2f") + (ours.shown ? otherDropped : "")).c_str(),
        Figure(floor.streamPercent, floor.shown, "%.2f").c_str(),
        Figure(ours.otherLengthPercent / floor.streamPercent, ours.shown && floor.shown, "%.2f").c_str());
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
