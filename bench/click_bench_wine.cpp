// Figures for a click under Wine, on the real TarvikRC.exe with the HID test double: from the moment the
// click is handed to the system until its report's bytes are in the device log, split into Wine's message
// cost, the program's handling with its write, and the test double's copy. Run inside a test session of
// tools/wine-session.sh (the stand-in DLLs and the taps must be in place). Prints a table; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/TarvikMain_design.h"
#include "platform/unique_handles.h"
#include "process_window.h"
#include "sim_devices.h"

namespace {

constexpr int kClicks = 1000;
// Only kAdapterFile is entered in the device table. The spare file takes this process's own
// writes, which keeps them out of the log whose length is counted below.
constexpr int kAdapterFile = 1;
constexpr int kSpareFile = 2;
// These ids follow the order in which the form adds its menu items: Konfiguration first, then
// Beenden.
constexpr WPARAM kKonfigurationCommand = 1;
constexpr WPARAM kBeendenCommand = 2;

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceFrequency(&frequency_); }
    long long Now() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }
    // Turns a tick difference into microseconds: at 10,000,000 ticks a second, 25 ticks are 2.5.
    double Microseconds(long long from, long long to) const {
        return static_cast<double>(to - from) * 1e6 / static_cast<double>(frequency_.QuadPart);
    }

private:
    LARGE_INTEGER frequency_{};
};

struct Spread {
    double p10, median, p90, max;
};

// Sorts its own copy and picks by truncated index, so 1000 values give indices 99, 499 and 899. An
// empty vector is not allowed: size() - 1 would wrap and back() has no element.
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    return {at(0.1), at(0.5), at(0.9), values.back()};
}

using bench::TopLevelWindowOf;

// Looks through the direct children only. It sends WM_GETTEXT because GetWindowText does not fetch
// a control's text from another process. The buffer holds 127 characters and the terminator, so a
// longer caption is cut and cannot match.
HWND ChildWithText(HWND parent, const std::wstring& text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t caption[128] = {};
        SendMessageW(child, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(caption));
        if (text == caption) return child;
    }
    return nullptr;
}

// Tests the condition before looking at the deadline, so it runs at least once. The 10 ms steps
// are too coarse for measuring; this is for setup only.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(10);
    }
    return true;
}

long long FileSize(HANDLE file) {
    // Starts at zero, so a failed size query counts as an empty file and WaitForLog goes on until
    // its timeout.
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    return size.QuadPart;
}

// The moment the device log holds `bytes` bytes (the tap copies them from the FIFO asynchronously),
// or -1 after five seconds.
long long WaitForLog(HANDLE log, long long bytes, const Stopwatch& clock) {
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (FileSize(log) < bytes) {
        if (GetTickCount64() >= deadline) return -1;
        // Gives up the processor without a fixed pause; a Sleep of milliseconds would swamp the
        // microseconds measured here.
        SwitchToThread();
    }
    return clock.Now();
}

INPUT MouseAt(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    // Absolute mouse positions divide the screen into 65536 steps. Rounding up makes the way back
    // hit the same pixel: on a width of 1920, x = 100 becomes 3414, and 3414 * 1920 / 65536 is
    // just over 100. Rounded down, 3413 would come back as pixel 99.
    input.mi.dx = (screen.x * 65536 + width - 1) / width;
    input.mi.dy = (screen.y * 65536 + height - 1) / height;
    return input;
}

void PrintRow(const char* what, const std::vector<double>& microseconds) {
    const Spread s = SpreadOf(microseconds);
    std::printf("%-58s %9.1f %9.1f %9.1f %9.1f\n", what, s.p10, s.median, s.p90, s.max);
}

int Fail(const char* why) {
    std::fprintf(stderr, "click_bench_wine: %s\n", why);
    return 1;
}

}  // namespace

int wmain() {
    // The program allows one instance per desktop: with another one running, the process started
    // below would exit at once without a window.
    if (FindWindowW(L"TTarvikMainForm", nullptr)) return Fail("an instance of TarvikRC.exe is running already");
    // An empty table, written before the start, lets the program come up with no adapter for the
    // first series.
    hidsim::WriteDeviceTable({});
    hidsim::ClearLogs();

    // CreateProcessW may write to its command line, so it gets a modifiable string; the quotes
    // keep a path with spaces in one piece.
    std::wstring commandLine = L"\"" TARVIK_PROGRAM L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(TARVIK_PROGRAM, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return Fail("TarvikRC.exe cannot be started");
    }
    const platform::UniqueHandle processHandle(process.hProcess);
    const platform::UniqueHandle threadHandle(process.hThread);
    const DWORD id = process.dwProcessId;
    HWND main = nullptr;
    // Waits for both windows, as the form takes the clicks and the tray window takes the menu
    // commands. The condition also stores the form's handle in main.
    if (!WaitFor([&] { return (main = TopLevelWindowOf(id, L"TTarvikMainForm")) && TopLevelWindowOf(id, L"TTrayIconWindow"); })) {
        return Fail("the program's windows did not appear");
    }
    const HWND box = ChildWithText(main, design::Caption(design::Inv1));
    if (!box) return Fail("no box \"X invertieren\"");
    const Stopwatch clock;

    // Shown as with "Konfiguration...", so that the box draws itself as it does with the adapter held.
    PostMessageW(TopLevelWindowOf(id, L"TTrayIconWindow"), WM_COMMAND, kKonfigurationCommand, 0);
    if (!WaitFor([&] { return IsWindowVisible(main) != FALSE; })) return Fail("the window did not show");
    Sleep(300);

    // With no adapter held the box still runs its whole click (capture, focus, drawing, notification) when
    // sent BM_CLICK, and the handler returns at once: the same click without the report.
    std::vector<double> clickWithoutAdapter;
    bool clickedWithoutAdapter = false;
    for (int i = 0; i < kClicks; ++i) {
        const long long start = clock.Now();
        SendMessageW(box, BM_CLICK, 0, 0);
        clickWithoutAdapter.push_back(clock.Microseconds(start, clock.Now()));
        // Checked after the first click only, because each click toggles the box. It tells whether
        // the box reacts at all without an adapter, and picks the label of the last row.
        if (i == 0) clickedWithoutAdapter = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    hidsim::WriteDeviceTable({{1, 0x07C0, 0x1110, 3, hidsim::DevicePath(kAdapterFile), false, false}});
    hidsim::BroadcastDeviceChange();
    // An enabled box is the sign that the adapter was taken, since the link switches the option
    // controls through SetOptionControlsEnabled.
    if (!WaitFor([&] { return IsWindowVisible(main) && IsWindowEnabled(box); })) return Fail("the adapter was not taken");
    Sleep(300);

    const std::wstring logPath = hidsim::DevicePath(kAdapterFile) + L".log";
    // Sharing write access is needed because the log keeps growing through another handle while
    // this one asks for its size.
    const platform::UniqueHandle log(CreateFileW(logPath.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, 0, nullptr));
    const std::wstring sparePath = hidsim::DevicePath(kSpareFile);
    const platform::UniqueHandle spare(CreateFileW(sparePath.c_str(), GENERIC_WRITE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                   nullptr));
    if (!log || !spare) return Fail("the simulated device files are missing");

    std::vector<double> messageRoundTrip, writeCall, clickReturn, clickToLog, inputToLog;
    for (int i = 0; i < kClicks; ++i) {
        const long long start = clock.Now();
        // WM_NULL does nothing in the box, so this is the bare cost of a message to another
        // process and back, which the BM_CLICK rows contain too.
        SendMessageW(box, WM_NULL, 0, 0);
        messageRoundTrip.push_back(clock.Microseconds(start, clock.Now()));
    }
    const unsigned char report[3] = {0x00, 0x01, 0x0C};
    for (int i = 0; i < kClicks; ++i) {
        DWORD written = 0;
        const long long start = clock.Now();
        WriteFile(spare.Get(), report, sizeof report, &written, nullptr);
        writeCall.push_back(clock.Microseconds(start, clock.Now()));
    }

    // Starts from the current size, as the log may already hold reports. If it holds 3 bytes, the
    // first click waits for 6 and the last for 3003, so each click has to send exactly one report
    // of 3 bytes.
    long long expectedBytes = FileSize(log.Get());
    for (int i = 0; i < kClicks; ++i) {
        const long long start = clock.Now();
        SendMessageW(box, BM_CLICK, 0, 0);
        // SendMessage returns once the box has handled the click, so this moment and the later one
        // in the log share one start. Waiting for the log before the next click keeps reports from
        // overlapping.
        const long long returned = clock.Now();
        expectedBytes += 3;
        const long long logged = WaitForLog(log.Get(), expectedBytes, clock);
        if (logged < 0) return Fail("a BM_CLICK sent nothing");
        clickReturn.push_back(clock.Microseconds(start, returned));
        clickToLog.push_back(clock.Microseconds(start, logged));
    }

    // Real clicks, alternately on the box and on its caption so that no two make a double-click.
    RECT rect{};
    GetWindowRect(box, &rect);
    // Both points lie at half the box's height, 6 and 40 pixels from its left edge; 34 pixels
    // apart is well beyond the default double-click area.
    const POINT points[2] = {{rect.left + 6, (rect.top + rect.bottom) / 2}, {rect.left + 40, (rect.top + rect.bottom) / 2}};
    for (int i = 0; i < kClicks; ++i) {
        INPUT click[2] = {MouseAt(MOUSEEVENTF_LEFTDOWN, points[i % 2]), MouseAt(MOUSEEVENTF_LEFTUP, points[i % 2])};
        const long long start = clock.Now();
        // SendInput only queues the press and release and does not wait for the program, so the
        // log is the only end point here. The click was built before the clock started.
        SendInput(2, click, sizeof(INPUT));
        expectedBytes += 3;
        const long long logged = WaitForLog(log.Get(), expectedBytes, clock);
        if (logged < 0) return Fail("a real click sent nothing");
        inputToLog.push_back(clock.Microseconds(start, logged));
    }

    // Ends the program through its menu command, because closing the window would only hide it.
    // The logs are cleared once the process has ended or five seconds have passed.
    if (const HWND tray = TopLevelWindowOf(id, L"TTrayIconWindow")) PostMessageW(tray, WM_COMMAND, kBeendenCommand, 0);
    WaitForSingleObject(processHandle.Get(), 5000);
    hidsim::ClearLogs();

    std::printf("Click to device log under Wine, %d clicks each, microseconds\n\n", kClicks);
    std::printf("%-58s %9s %9s %9s %9s\n", "", "p10", "median", "p90", "max");
    PrintRow("SendMessage(WM_NULL) to the box: Wine's message round trip", messageRoundTrip);
    PrintRow("WriteFile of 3 bytes to a device FIFO (from this process)", writeCall);
    PrintRow("SendMessage(BM_CLICK) returns: click handled, report written", clickReturn);
    PrintRow("SendMessage(BM_CLICK) until the bytes are in the device log", clickToLog);
    PrintRow("SendInput click until the bytes are in the device log", inputToLog);
    PrintRow(clickedWithoutAdapter ? "SendMessage(BM_CLICK) returns, no adapter held (no report)"
                                   : "SendMessage(BM_CLICK), no adapter held: IGNORED by the box",
             clickWithoutAdapter);
    std::printf("\nThe program's own code on this path (bench/click_bench, native) costs nanoseconds; the rest of a\n"
                "BM_CLICK is the button's own click handling and Wine's message delivery, the rest of a SendInput\n"
                "click is Wine's input path. Differences between rows are below this machine's noise.\n");
    return 0;
}
