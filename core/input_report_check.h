#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/hid_report_descriptor.h"

namespace core {

// hidraw hands over one report per read. A read is taken as a report only when it is one whole input report
// of the layout, by its ID's length when reports are numbered; anything else (a device padding to its packet
// size, a report cut short) is no report of this layout and must not be decoded.
bool IsWholeInputReport(const ReportLayout& layout, std::span<const std::uint8_t> read);

// A read buffer one byte longer than the longest input report, so that a longer read shows as such rather
// than being cut to a length that fits.
std::size_t InputReadSize(const ReportLayout& layout);

}  // namespace core
