// Start-up, idle cost and memory of TarvikRC.exe beside the bare minimal tray program and beside the start-up
// floor (the minimal tray program plus what the start-up requires before the icon), measured in one run.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_window.h"
#include "sim_devices.h"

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
    const double giveUp = NowMs() + 10000;
    while (!(tray = bench::TopLevelWindowOf(started.process.dwProcessId, trayClass))) {
        // A program that ended, or never showed its tray window, ends the bench rather than hanging it.
        if (WaitForSingleObject(started.process.hProcess, 1) != WAIT_TIMEOUT || NowMs() > giveUp) {
            std::fprintf(stderr, "program_bench: %ls showed no %ls window within 10 s\n", path.c_str(), trayClass);
            std::exit(1);
        }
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
    const auto ticks = [](FILETIME t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// Private bytes: the pagefile-backed commit charge, which is what Windows counts as private.
PROCESS_MEMORY_COUNTERS_EX Memory(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters;
}

// The start-up floor must load the same stand-in DLLs as the program: the per-program override that the
// session gives TarvikRC.exe, given to it as well.
void LoadDoublesInto(const std::wstring& path) {
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    const std::wstring key = L"Software\\Wine\\AppDefaults\\" + name + L"\\DllOverrides";
    for (const wchar_t* dll : {L"hid", L"setupapi"}) {
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), dll, REG_SZ, L"native", sizeof L"native");
    }
}

// One row: the program's figure beside the bare minimal tray program and beside the start-up floor.
void Row(const std::string& figure, int decimals, double tarvik, double minimal, double floor) {
    std::printf("| %s | %.*f | %.*f | %.2f | %.*f | %.2f |\n", figure.c_str(), decimals, tarvik, decimals, minimal,
                tarvik / minimal, decimals, floor, tarvik / floor);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: program_bench TarvikRC.exe minimal_tray.exe start_floor_tray.exe [starts] [idle seconds]\n"
                     "(inside a test session: it sets the simulated devices itself)\n");
        return 2;
    }
    const std::wstring tarvik = argv[1], minimal = argv[2], floor = argv[3];
    const int starts = argc > 4 ? _wtoi(argv[4]) : 20;
    const int idleSeconds = argc > 5 ? _wtoi(argv[5]) : 60;
    LoadDoublesInto(floor);

    std::printf("| figure | TarvikRC.exe | bare minimal tray program | ratio | start-up floor | ratio |\n");
    std::printf("|---|---|---|---|---|---|\n");
    // Without an adapter the start ends with the icon in the tray; with one it would go on to show the window.
    hidsim::WriteDeviceTable({});
    std::vector<double> tarvikStarts, minimalStarts, floorStarts;
    for (int i = 0; i < starts; ++i) {
        // Turn about, so that a slow stretch of the machine costs each the same.
        for (int turn = 0; turn < 3; ++turn) {
            switch ((i + turn) % 3) {
                case 0: {
                    Started t = Start(tarvik, L"TTrayIconWindow");
                    tarvikStarts.push_back(t.startMs);
                    Stop(t, L"TTrayIconWindow", 2);
                    break;
                }
                case 1: {
                    Started m = Start(minimal, L"MinimalTray");
                    minimalStarts.push_back(m.startMs);
                    Stop(m, L"MinimalTray", 0);
                    break;
                }
                default: {
                    Started f = Start(floor, L"StartFloorTray");
                    floorStarts.push_back(f.startMs);
                    Stop(f, L"StartFloorTray", 0);
                    break;
                }
            }
        }
    }
    Row("start to tray icon, median of " + std::to_string(starts) + " (ms)", 1, Median(tarvikStarts),
        Median(minimalStarts), Median(floorStarts));

    // With the simulated adapter plugged in, the program holds it and shows its window.
    hidsim::WriteDeviceTable({{1, 0x07C0, 0x1110, 3, hidsim::DevicePath(1), false, false}});
    Started t = Start(tarvik, L"TTrayIconWindow");
    Started m = Start(minimal, L"MinimalTray");
    Started f = Start(floor, L"StartFloorTray");
    Sleep(2000);
    const HWND main = bench::TopLevelWindowOf(t.process.dwProcessId, L"TTarvikMainForm");
    const bool shown = main && IsWindowVisible(main);
    const auto tarvikShown = Memory(t.process.hProcess);
    PostMessageW(main, WM_CLOSE, 0, 0);  // closing only hides: back in the tray, adapter held
    Sleep(500);
    const double cpuBefore = CpuMs(t.process.hProcess);
    const double minimalCpuBefore = CpuMs(m.process.hProcess);
    const double floorCpuBefore = CpuMs(f.process.hProcess);
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    const double idle = CpuMs(t.process.hProcess) - cpuBefore;
    const double minimalIdle = CpuMs(m.process.hProcess) - minimalCpuBefore;
    const double floorIdle = CpuMs(f.process.hProcess) - floorCpuBefore;
    const auto tarvikTray = Memory(t.process.hProcess);
    const auto minimalTray = Memory(m.process.hProcess);
    const auto floorTray = Memory(f.process.hProcess);
    std::printf("| CPU time in the tray over %d s, adapter %s (ms) | %.1f | %.1f | - | %.1f | - |\n", idleSeconds,
                shown ? "held" : "NOT held", idle, minimalIdle, floorIdle);
    const auto kib = [](SIZE_T bytes) { return static_cast<double>(bytes) / 1024.0; };
    Row("peak working set (KiB)", 0, kib(tarvikTray.PeakWorkingSetSize), kib(minimalTray.PeakWorkingSetSize),
        kib(floorTray.PeakWorkingSetSize));
    Row("private bytes in the tray (KiB)", 0, kib(tarvikTray.PagefileUsage), kib(minimalTray.PagefileUsage),
        kib(floorTray.PagefileUsage));
    Row("private bytes with the window shown (KiB)", 0, kib(tarvikShown.PagefileUsage), kib(minimalTray.PagefileUsage),
        kib(floorTray.PagefileUsage));
    Stop(t, L"TTrayIconWindow", 2);
    Stop(m, L"MinimalTray", 0);
    Stop(f, L"StartFloorTray", 0);
    return 0;
}
