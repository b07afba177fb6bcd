#pragma once

#include <cstdint>

#include "core/hid_device.h"

namespace core {

inline constexpr std::uint16_t kAdapterVendorId = 0x07C0;
inline constexpr std::uint16_t kAdapterProductId = 0x1110;
inline constexpr std::uint16_t kAdapterOutputReportLength = 3;

// The adapter's identifiers; on their own they make a device a candidate, not yet the adapter.
bool IsAdapterIdentity(std::uint16_t vendorId, std::uint16_t productId);

// Recognises the adapter. The identifiers come first, so capabilities are read only from candidates.
bool MatchDevice(HidDevice& device);

}  // namespace core
