// Start-up, idle cost and memory of TarvikRC.exe beside the minimal tray program, measured in one run.
#include <windows.h>
#include <psapi.h>

#include "process_window.h"
#include "sim_devices.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Started {
    PROCESS_INFORMATION process{};
    double startMs = 0;
};

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// From CreateProcess until the tray window exists and the program answers from its message loop.
Started Start(const std::wstring& path, const wchar_t* trayClass) {
    Started started;
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const double begin = NowMs();
    CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                   &started.process);
    CloseHandle(started.process.hThread);
    WaitForInputIdle(started.process.hProcess, 10000);
    HWND tray = nullptr;
    while (!(tray = bench::TopLevelWindowOf(started.process.dwProcessId, trayClass))) {
        Sleep(1);
    }
    SendMessageTimeoutW(tray, WM_NULL, 0, 0, SMTO_NORMAL, 10000, nullptr);
    started.startMs = NowMs() - begin;
    return started;
}

void Stop(Started& started, const wchar_t* trayClass, WPARAM quitCommand) {
    if (const HWND tray = bench::TopLevelWindowOf(started.process.dwProcessId, trayClass)) {
        if (quitCommand) {
            PostMessageW(tray, WM_COMMAND, quitCommand, 0);
        } else {
            PostMessageW(tray, WM_CLOSE, 0, 0);
        }
    }
    if (WaitForSingleObject(started.process.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(started.process.hProcess, 1);
    }
    CloseHandle(started.process.hProcess);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double CpuMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    const auto ticks = [](FILETIME t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// Private bytes: the pagefile-backed commit charge, which is what Windows counts as private.
PROCESS_MEMORY_COUNTERS_EX Memory(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: program_bench TarvikRC.exe minimal_tray.exe [starts] [idle seconds]\n"
                             "(inside a test session: it sets the simulated devices itself)\n");
        return 2;
    }
    const std::wstring tarvik = argv[1], minimal = argv[2];
    const int starts = argc > 3 ? _wtoi(argv[3]) : 20;
    const int idleSeconds = argc > 4 ? _wtoi(argv[4]) : 60;

    // Without an adapter the start ends with the icon in the tray; with one it would go on to show the window.
    hidsim::WriteDeviceTable({});
    std::vector<double> tarvikStarts, minimalStarts;
    for (int i = 0; i < starts; ++i) {
        Started t = Start(tarvik, L"TTrayIconWindow");
        tarvikStarts.push_back(t.startMs);
        Stop(t, L"TTrayIconWindow", 2);
        Started m = Start(minimal, L"MinimalTray");
        minimalStarts.push_back(m.startMs);
        Stop(m, L"MinimalTray", 0);
    }
    std::printf("| start to tray icon, median of %d (ms) | %.1f | %.1f | %.2f |\n", starts, Median(tarvikStarts),
                Median(minimalStarts), Median(tarvikStarts) / Median(minimalStarts));

    // With the simulated adapter plugged in, the program holds it and shows its window.
    hidsim::WriteDeviceTable({{1, 0x07C0, 0x1110, 3, hidsim::DevicePath(1), false, false}});
    Started t = Start(tarvik, L"TTrayIconWindow");
    Started m = Start(minimal, L"MinimalTray");
    Sleep(2000);
    const HWND main = bench::TopLevelWindowOf(t.process.dwProcessId, L"TTarvikMainForm");
    const bool shown = main && IsWindowVisible(main);
    const auto tarvikShown = Memory(t.process.hProcess);
    PostMessageW(main, WM_CLOSE, 0, 0);  // closing only hides: back in the tray, adapter held
    Sleep(500);
    const double cpuBefore = CpuMs(t.process.hProcess);
    const double minimalCpuBefore = CpuMs(m.process.hProcess);
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    const double idle = CpuMs(t.process.hProcess) - cpuBefore;
    const double minimalIdle = CpuMs(m.process.hProcess) - minimalCpuBefore;
    const auto tarvikTray = Memory(t.process.hProcess);
    const auto minimalTray = Memory(m.process.hProcess);
    std::printf("| CPU time in the tray over %d s, adapter %s (ms) | %.1f | %.1f | - |\n", idleSeconds,
                shown ? "held" : "NOT held", idle, minimalIdle);
    const auto kib = [](SIZE_T bytes) { return static_cast<double>(bytes) / 1024.0; };
    std::printf("| peak working set (KiB) | %.0f | %.0f | %.2f |\n", kib(tarvikTray.PeakWorkingSetSize),
                kib(minimalTray.PeakWorkingSetSize),
                kib(tarvikTray.PeakWorkingSetSize) / kib(minimalTray.PeakWorkingSetSize));
    std::printf("| private bytes in the tray (KiB) | %.0f | %.0f | %.2f |\n", kib(tarvikTray.PagefileUsage),
                kib(minimalTray.PagefileUsage), kib(tarvikTray.PagefileUsage) / kib(minimalTray.PagefileUsage));
    std::printf("| private bytes with the window shown (KiB) | %.0f | %.0f | %.2f |\n", kib(tarvikShown.PagefileUsage),
                kib(minimalTray.PagefileUsage), kib(tarvikShown.PagefileUsage) / kib(minimalTray.PagefileUsage));
    Stop(t, L"TTrayIconWindow", 2);
    Stop(m, L"MinimalTray", 0);
    return 0;
}
