/*
 * Reads the text table that describes the simulated HID devices, matches open handles to its
 * entries by path and appends lines to a call log. ReadDeviceTable splits the file and gives each
 * line that is neither blank nor a comment to ParseLine; DeviceForHandle reads the table again and
 * compares normalised paths. Nothing is remembered in memory between calls: the two files hold all
 * the state.
 */
#include "device_table.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/text.h"
#include "simulation_files.h"

namespace hid_double {
namespace {

using hidsim::OpenShared;
using hidsim::ReadWholeFile;
using platform::Widen;

constexpr wchar_t kTablePath[] = L"C:\\hidsim\\devices.txt";
constexpr wchar_t kCallLogPath[] = L"C:\\hidsim\\calls.log";

void AppendLine(const std::string& line) {
    // Append access makes each write land at the current end of the file, and OPEN_ALWAYS creates
    // the log on first use.
    const platform::UniqueHandle file = OpenShared(kCallLogPath, FILE_APPEND_DATA, OPEN_ALWAYS);
    // Logging is best effort: if the log cannot be opened, the line is dropped and the caller is
    // not told.
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::optional<uint32_t> ParseNumber(const std::string& token, int base, uint32_t max) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, base);
    // The whole token must be a number within max. In base 16, "0x12" stops at the x and is
    // refused, and "10000" is 65536, above a max of 0xFFFF.
    if (error != std::errc() || end != token.data() + token.size() || value > max) return std::nullopt;
    return value;
}

// The line's blank-separated words. No iostreams: a stand-in for a system DLL should cost what one costs.
std::vector<std::string> WordsOf(std::string_view line) {
    std::vector<std::string> words;
    constexpr std::string_view kBlanks = " \t\r";
    for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        // The last word has no blank after it; min turns the npos into the end of the line.
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.emplace_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::optional<DescribedDevice> ParseLine(std::string_view line) {
    const std::vector<std::string> words = WordsOf(line);
    if (words.size() < 5) return std::nullopt;
    const auto instanceValue = ParseNumber(words[0], 10, UINT32_MAX);
    const auto vidValue = ParseNumber(words[1], 16, 0xFFFF);
    const auto pidValue = ParseNumber(words[2], 16, 0xFFFF);
    const auto lengthValue = ParseNumber(words[3], 10, 0xFFFF);
    if (!instanceValue || *instanceValue == 0 || !vidValue || !pidValue || !lengthValue) return std::nullopt;
    DescribedDevice device;
    device.instance = *instanceValue;
    // The limits given to ParseNumber above keep these casts to 16 bits from losing anything.
    device.vid = static_cast<uint16_t>(*vidValue);
    device.pid = static_cast<uint16_t>(*pidValue);
    device.outputLength = static_cast<uint16_t>(*lengthValue);
    device.path = Widen(words[4]);
    // The path ended at the first blank, so the rest of a path with spaces would be read as flags
    // and the line refused.
    for (std::size_t i = 5; i < words.size(); ++i) {
        const std::string& flag = words[i];
        if (flag == "noattr") {
            device.noAttributes = true;
        } else if (flag == "nocaps") {
            device.noCaps = true;
        } else {
            return std::nullopt;
        }
    }
    return device;
}

// GetFinalPathNameByHandle answers "\\?\C:\..."; described paths may be written in any case or with '/'.
std::wstring ComparablePath(const std::wstring& path) {
    // rfind from position 0 tests for the prefix only: "\\?\C:\x" becomes "C:\x".
    std::wstring plain = path.rfind(L"\\\\?\\", 0) == 0 ? path.substr(4) : path;
    wchar_t full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(plain.c_str(), MAX_PATH * 2, full, nullptr);
    // If the full path cannot be had or does not fit, the path is compared as written, apart from
    // its case.
    if (length > 0 && length < MAX_PATH * 2) plain.assign(full, length);
    CharUpperBuffW(plain.data(), static_cast<DWORD>(plain.size()));
    return plain;
}

}  // namespace

std::vector<DescribedDevice> ReadDeviceTable() {
    std::vector<DescribedDevice> devices;
    const std::string table = ReadWholeFile(kTablePath);
    int number = 0;
    for (std::size_t from = 0; from < table.size();) {
        // A last line without a newline ends at the table's size; from then passes the size and
        // the loop stops.
        const std::size_t end = std::min(table.find('\n', from), table.size());
        const std::string_view line(table.data() + from, end - from);
        from = end + 1;
        // Counted before blank and comment lines are skipped, so the logged number is the line's
        // number in the file.
        ++number;
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        if (auto device = ParseLine(line)) {
            devices.push_back(*device);
        } else {
            // A typo in a test's table must show up in the call log rather than as a missing device.
            AppendLine("ignored-line " + std::to_string(number) + "\n");
        }
    }
    return devices;
}

std::optional<DescribedDevice> DeviceForHandle(HANDLE handle) {
    wchar_t opened[MAX_PATH * 2];
    const DWORD length =
        GetFinalPathNameByHandleW(handle, opened, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // A result as large as the buffer or larger is the size needed, not a count of characters
    // written.
    if (length == 0 || length >= MAX_PATH * 2) return std::nullopt;
    const std::wstring openedPath = ComparablePath(std::wstring(opened, length));
    // If two lines describe the same path, the first one wins.
    for (const DescribedDevice& device : ReadDeviceTable()) {
        if (ComparablePath(device.path) == openedPath) return device;
    }
    return std::nullopt;
}

void LogCall(const char* call, const std::optional<DescribedDevice>& device) {
    AppendLine(std::string(call) + " " + (device ? std::to_string(device->instance) : std::string("unknown")) + "\n");
}

}  // namespace hid_double
