#include "sim_devices.h"

#include "platform/text.h"
#include "simulation_files.h"

#include <cstdio>
#include <stdexcept>

namespace hidsim {
namespace {

constexpr wchar_t kFolder[] = L"C:\\hidsim\\";
constexpr int kDeviceCount = 32;
constexpr WPARAM kDevNodesChanged = 7;  // DBT_DEVNODES_CHANGED

using platform::Narrow;

std::wstring InFolder(const std::wstring& name) {
    return kFolder + name;
}

std::wstring ReportLogPath(int n) {
    return DevicePath(n) + L".log";
}

// Opening is the whole work: TRUNCATE_EXISTING empties the file and needs GENERIC_WRITE for it. A
// log that does not exist is neither created nor reported.
void Truncate(const std::wstring& path) {
    const platform::UniqueHandle file = OpenShared(path.c_str(), GENERIC_WRITE, TRUNCATE_EXISTING);
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    return text;
}

}  // namespace

void WriteDeviceTable(const std::vector<SimDevice>& devices) {
    std::string table = "# instance vid pid output-length path [noattr] [nocaps]\n";
    char numbers[64];
    for (const SimDevice& device : devices) {
        std::snprintf(numbers, sizeof numbers, "%u %04X %04X %u ", device.instance, device.vid, device.pid,
                      device.outputLength);
        table += numbers + Narrow(device.path);
        if (device.noAttributes) table += " noattr";
        if (device.noCaps) table += " nocaps";
        table += "\n";
    }
    const std::wstring path = InFolder(L"devices.txt");
    const platform::UniqueHandle file = OpenShared(path.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    if (!file || !WriteFile(file.Get(), table.data(), static_cast<DWORD>(table.size()), &written, nullptr) ||
        written != table.size()) {
        throw std::runtime_error("cannot write C:\\hidsim\\devices.txt");
    }
}

std::wstring DevicePath(int n) {
    // Pads to two digits, so 3 gives dev03. Eight characters have room for "dev", four digits and
    // the terminator.
    wchar_t name[8];
    std::swprintf(name, 8, L"dev%02d", n);
    return InFolder(name);
}

std::vector<Report> ReadReports(int n) {
    const std::string bytes = ReadWholeFile(ReportLogPath(n).c_str());
    std::vector<Report> reports;
    // Seven bytes give two reports, from offsets 0 and 3; at 6 the test 9 <= 7 fails, and the one
    // byte left over is caught below.
    for (std::size_t at = 0; at + 3 <= bytes.size(); at += 3) {
        reports.push_back({static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                           static_cast<uint8_t>(bytes[at + 2])});
    }
    if (bytes.size() % 3 != 0) {
        throw std::runtime_error(Narrow(ReportLogPath(n)) + ": " + std::to_string(reports.size()) +
                                 " reports, then a partial one: " + Hex(bytes.substr(reports.size() * 3)));
    }
    return reports;
}

std::vector<Report> WaitForReports(int n, std::size_t count, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        std::vector<Report> reports = ReadReports(n);
        // The log is read before the clock is looked at, so even a timeout of 0 gives one full
        // read. At the deadline the result may hold fewer than count reports, which the caller has
        // to check.
        if (reports.size() >= count || GetTickCount64() >= deadline) return reports;
        Sleep(5);
    }
}

std::vector<std::string> ReadCalls() {
    const std::string text = ReadWholeFile(InFolder(L"calls.log").c_str());
    std::vector<std::string> calls;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then lies past the end and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        calls.push_back(line);
        start = end + 1;
    }
    return calls;
}

void ClearLogs() {
    Truncate(InFolder(L"calls.log"));
    for (int n = 1; n <= kDeviceCount; ++n) Truncate(ReportLogPath(n));
}

void BroadcastDeviceChange() {
    SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, kDevNodesChanged, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

WriteSharingLock::WriteSharingLock(const std::wstring& path)
    : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr)) {
    // When a constructor throws, the destructor does not run, so CloseHandle below only gets a
    // handle that was really opened.
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + Narrow(path));
}

WriteSharingLock::~WriteSharingLock() {
    CloseHandle(handle_);
}

}  // namespace hidsim
