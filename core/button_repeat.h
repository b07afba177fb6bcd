#pragma once

#include <chrono>

namespace core {

// A held spin button steps once on the press, again after the first delay, then at every interval.
inline constexpr std::chrono::milliseconds kFirstRepeatDelay{400};
inline constexpr std::chrono::milliseconds kRepeatInterval{100};

// The wait before the n-th repeat (n = 1 is the first step after the press), counted from the step before.
constexpr std::chrono::milliseconds DelayBeforeRepeat(int n) {
    return n <= 1 ? kFirstRepeatDelay : kRepeatInterval;
}

}  // namespace core
