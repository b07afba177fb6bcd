#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The system's handle of a device node: what identifies a device across rescans.
using DeviceInstance = std::uint32_t;

struct PresentHidDevice {
    DeviceInstance instance = 0;
    std::wstring path;
};

struct HidAttributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// The one word of the HID parser's capability record that the program uses; the length counts the
// report-ID byte.
struct HidCapabilities {
    std::uint16_t outputReportLength = 0;

    bool operator==(const HidCapabilities&) const = default;
};

enum class HidAccess { ReadWrite, None };

// One open handle on a device; destroying it closes the handle.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    virtual std::optional<HidAttributes> ReadAttributes() = 0;
    virtual std::optional<HidCapabilities> ReadCapabilities() = 0;
    // Counts are unsigned long, the width of a Windows DWORD, so Windows callers pass theirs as they are.
    virtual bool Write(const void* data, unsigned long size, unsigned long& written) = 0;
};

// What the device list needs of the operating system's HID services.
class HidSystem {
public:
    virtual ~HidSystem() = default;

    // The HID device interfaces present now, in the system's enumeration order.
    virtual std::vector<PresentHidDevice> EnumeratePresent() = 0;
    // Shared for reading and writing, existing devices only; null when refused.
    virtual std::unique_ptr<HidConnection> Open(const std::wstring& path, HidAccess access) = 0;
};

// Read and write access, or no access rights when that is refused: attributes and capabilities
// can be read either way, and a write through a handle without access fails.
std::unique_ptr<HidConnection> OpenDevice(HidSystem& system, const std::wstring& path);

}  // namespace core
