#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/hid_report_descriptor.h"

namespace core {

struct AxisValue {
    std::string name;  // "X", "Ry", ... or the page and usage in hex
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;

    bool operator==(const AxisValue&) const = default;
};

// The channels as a game sees them in one input report.
struct ChannelState {
    std::vector<AxisValue> axes;
    std::vector<bool> buttons;  // button 1 first

    bool operator==(const ChannelState&) const = default;
};

// Decodes the variable fields of one input report: Button-page usages as buttons, everything else as axes.
// `report` is the wire form, led by its ID byte when reports are numbered.
ChannelState ReadChannels(const ReportLayout& layout, std::span<const std::uint8_t> report);

}  // namespace core
