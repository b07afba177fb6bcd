#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The test driver's side of the HID stand-ins: describe the present devices in C:\hidsim\devices.txt,
// read what the program wrote to them and which device data it asked for.
namespace hidsim {

struct SimDevice {
    unsigned instance = 0;  // the device's identity (SP_DEVINFO_DATA.DevInst), > 0
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t outputLength = 0;
    std::wstring path;  // DevicePath(n), or a path that does not exist, or one held by a WriteSharingLock
    bool noAttributes = false;
    bool noCaps = false;
};

using Report = std::array<uint8_t, 3>;

// Replaces C:\hidsim\devices.txt; the stand-ins read it afresh at every enumeration and device query.
void WriteDeviceTable(const std::vector<SimDevice>& devices);

// C:\hidsim\devNN, NN = 01..32: FIFOs whose Linux-side taps append every byte to C:\hidsim\devNN.log.
std::wstring DevicePath(int n);

// The reports in devNN.log, in the order written. Throws std::runtime_error if the log ends in a partial report.
std::vector<Report> ReadReports(int n);

// The tap copies asynchronously: waits until devNN.log holds at least `count` reports or the time is up.
std::vector<Report> WaitForReports(int n, std::size_t count, DWORD timeoutMs = 2000);

// Lines of C:\hidsim\calls.log: "attributes <instance>" and "caps <instance>", one per call.
std::vector<std::string> ReadCalls();

// Truncates calls.log and every devNN.log (the taps append, so they carry on at the new end).
void ClearLogs();

// What Windows sends when device nodes come or go: WM_DEVICECHANGE with DBT_DEVNODES_CHANGED to every
// top-level window. Returns once every window has handled it (or after 5 s per hung window).
void BroadcastDeviceChange();

// Keeps a file open, creating it if needed, with read-only sharing: a device on that path then opens only
// without access rights, as the program's fallback does.
class WriteSharingLock {
public:
    explicit WriteSharingLock(const std::wstring& path);
    WriteSharingLock(const WriteSharingLock&) = delete;
    WriteSharingLock& operator=(const WriteSharingLock&) = delete;
    ~WriteSharingLock();

private:
    HANDLE handle_;
};

}  // namespace hidsim
