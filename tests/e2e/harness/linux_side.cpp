/*
 * Reaches out of Wine to the Linux processes that read the simulated devices' FIFOs. PausedTap
 * finds its tap's pid, stops it with a signal sent through RunLinuxShell, and can then fill the
 * FIFO so that the program's next report blocks.
 */
#include "harness/linux_side.h"

#include <cstdio>
#include <stdexcept>

#include "harness/wait.h"
#include "simulation_files.h"

namespace e2e {

namespace {

// A FIFO holds 64 KiB; a report of 3 bytes is written whole or waits.
constexpr int kFifoCapacity = 65536;

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The pid of the tap of device file n: line n of C:\hidsim\taps.pid.
std::string TapPid(int deviceFile) {
    const std::string pids = hidsim::ReadWholeFile(L"C:\\hidsim\\taps.pid");
    std::size_t start = 0;
    // With "101\n102\n" and device file 2, one pass moves start to 4 and the result is "102". A
    // missing line leaves start at npos or at the end of the text, and both throw below.
    for (int line = 1; line < deviceFile && start != std::string::npos; ++line) {
        start = pids.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos || start >= pids.size()) {
        throw std::runtime_error("no tap listed for this device file in C:\\hidsim\\taps.pid");
    }
    return pids.substr(start, pids.find('\n', start) - start);
}

}  // namespace

void RunLinuxShell(const std::string& command) {
    std::wstring commandLine = L"Z:\\bin\\sh -c \"" + Widen(command) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        throw std::runtime_error("the Linux shell cannot be started");
    }
    WaitForSingleObject(process.hProcess, Scaled(10000));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

PausedTap::PausedTap(int deviceFile) : pid_(TapPid(deviceFile)) {
    char name[8];
    std::snprintf(name, sizeof name, "dev%02d", deviceFile);
    fifo_ = std::string("$WINEPREFIX/drive_c/hidsim/") + name;
    RunLinuxShell("kill -STOP " + pid_);
    paused_ = true;
}

void PausedTap::FillAllButOneByte() {
    // 65535 bytes are exactly 21845 reports of 3 bytes, so later reports stay aligned in the log.
    // The nonblock flag keeps dd from hanging on a full FIFO.
    RunLinuxShell("dd if=/dev/zero of=" + fifo_ + " bs=" + std::to_string(kFifoCapacity - 1) +
                  " count=1 oflag=nonblock 2>/dev/null");
}

void PausedTap::Resume() {
    // The flag makes the destructor's call do nothing after an explicit Resume.
    if (paused_) {
        paused_ = false;
        RunLinuxShell("kill -CONT " + pid_);
    }
}

}  // namespace e2e
