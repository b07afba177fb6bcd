#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hid_double {

// The HID device-interface class (what HidD_GetHidGuid answers).
inline constexpr GUID kHidInterfaceGuid = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// One line of C:\hidsim\devices.txt:
// <instance> <vid hex> <pid hex> <output report length> <path> [noattr] [nocaps]
struct DescribedDevice {
    unsigned instance = 0;
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t outputLength = 0;
    std::wstring path;
    bool noAttributes = false;
    bool noCaps = false;
};

// Read afresh on every call, so a test may change the table between any two calls.
std::vector<DescribedDevice> ReadDeviceTable();

// The described device whose path the open handle refers to, if any.
std::optional<DescribedDevice> DeviceForHandle(HANDLE handle);

// Appends "<call> <instance>" (or "<call> unknown") to C:\hidsim\calls.log.
void LogCall(const char* call, const std::optional<DescribedDevice>& device);

}  // namespace hid_double
