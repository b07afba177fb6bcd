#pragma once

#include <cstdint>

#include "core/hid_device.h"
#include "core/hid_report_descriptor.h"

namespace core {

inline constexpr std::uint16_t kAdapterVendorId = 0x07C0;
inline constexpr std::uint16_t kAdapterProductId = 0x1110;
inline constexpr std::uint16_t kAdapterOutputReportLength = 3;

// The adapter's identifiers; on their own they make a device a candidate, not yet the adapter.
bool IsAdapterIdentity(std::uint16_t vendorId, std::uint16_t productId);

// Recognises the adapter. The identifiers come first, so capabilities are read only from candidates.
bool MatchDevice(HidDevice& device);

// Why a device with the adapter's identifiers is not the adapter, read from its report descriptor: its output
// report must be the adapter's length and unnumbered, since the configuration goes out led by report ID 0.
struct LayoutRefusal {
    enum class Why { None, OutputLength, NumberedOutput };
    Why why = Why::None;
    std::uint16_t outputLength = 0;  // the longest output report in bytes, as ReportLength counts it
    std::uint8_t outputId = 0;       // with NumberedOutput: the output report's ID
};
LayoutRefusal CheckAdapterLayout(const ReportLayout& layout);

}  // namespace core
