#pragma once

#include <string>
#include <vector>

#include "core/channel_state.h"

namespace core {

inline constexpr std::size_t kAxisBarWidth = 32;

// The channels as screen lines: one per axis with its value and a bar over its logical range, then the
// buttons as one row of marks ('#' pressed, '.' released).
std::vector<std::string> ChannelScreen(const ChannelState& state);

// The same on one line, for output that is not a terminal.
std::string ChannelLine(const ChannelState& state);

}  // namespace core
