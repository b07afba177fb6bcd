/*
 * Draws a decoded channel state as text, either as several aligned lines with bars or as one
 * compact line. Both forms share Marks for the buttons and leave the button part out when there
 * are none.
 */
#include "core/channel_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace core {

namespace {

std::string Bar(const AxisValue& axis) {
    std::size_t filled = 0;
    if (axis.maximum > axis.minimum) {
        // Widened to 64 bits because a full 32-bit range overflows its own type. In a range of 0
        // to 255 the value 128 fills 128 * 32 / 255 = 16 cells; values outside the range are
        // clamped, and an empty range leaves the bar blank.
        const std::int64_t span = static_cast<std::int64_t>(axis.maximum) - axis.minimum;
        const std::int64_t offset = std::clamp<std::int64_t>(static_cast<std::int64_t>(axis.value) - axis.minimum, 0, span);
        filled = static_cast<std::size_t>(offset * static_cast<std::int64_t>(kAxisBarWidth) / span);
    }
    return std::string(filled, '#') + std::string(kAxisBarWidth - filled, '.');
}

std::string Marks(const std::vector<bool>& buttons) {
    std::string marks;
    for (const bool pressed : buttons) marks += pressed ? '#' : '.';
    return marks;
}

}  // namespace

std::vector<std::string> ChannelScreen(const ChannelState& state) {
    std::vector<std::string> lines;
    for (const auto& axis : state.axes) {
        char head[40];
        std::snprintf(head, sizeof head, "%-9s %11d  ", axis.name.c_str(), static_cast<int>(axis.value));
        lines.push_back(head + Bar(axis));
    }
    if (!state.buttons.empty()) {
        char head[40];
        std::snprintf(head, sizeof head, "%-9s %11s  ", "buttons", ("1-" + std::to_string(state.buttons.size())).c_str());
        lines.push_back(head + Marks(state.buttons));
    }
    return lines;
}

std::string ChannelLine(const ChannelState& state) {
    std::string line;
    for (const auto& axis : state.axes) {
        line += axis.name + ' ' + std::to_string(axis.value) + ' ';
    }
    if (!state.buttons.empty()) line += "buttons " + Marks(state.buttons);
    // Each axis adds a space after its value, which is left dangling when no buttons follow.
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace core
