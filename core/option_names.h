#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace core {

// Short names of the eight options, in the report's bit order: the five axis inversions, then the swaps.
inline constexpr std::array<std::string_view, 5> kInvertedAxisNames = {"x", "y", "z", "rx", "ry"};
inline constexpr std::array<std::string_view, 3> kSwapNames = {"1-2", "3-4", "12-34"};
inline constexpr std::size_t kFirstSwapBit = kInvertedAxisNames.size();

}  // namespace core
