#pragma once

namespace tarvik {

// The VT100 codes that the live views redraw a terminal's screen with, in place.
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kClearScreen = "\x1b[2J";
inline constexpr const char* kClearToLineEnd = "\x1b[K";
inline constexpr const char* kClearBelow = "\x1b[J";

}  // namespace tarvik
