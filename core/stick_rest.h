#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/adapter_reading.h"
#include "core/movement_detector.h"

namespace core {

// The sticks at rest: taken once every axis has held within 2% of its range for 0.5 s.
class RestTaker {
public:
    // The rest values once taken.
    std::optional<std::vector<AxisValue>> Feed(std::span<const AxisValue> axes, SampleTime now);
    // The axes fed that have not held within the band for kHoldTime yet, lowest first.
    std::vector<std::size_t> Unsettled() const;

private:
    std::vector<AxisHold> holds_;
};

// Back at rest is within half of what spoils an attempt, so that a stick still on its way back when the next
// movement's watch begins, or a reading's noise on it then, cannot spoil that movement.
inline constexpr double kBackAtRestShare = kOtherAxisShare / 2;  // of the half-range

// Whether every axis is back within kBackAtRestShare of its half-range of its rest value, so that a new
// movement can start from there.
bool BackAtRest(std::span<const AxisValue> axes, std::span<const AxisValue> rest);
// The axes that are not back at rest by that rule, lowest first.
std::vector<std::size_t> AwayFromRest(std::span<const AxisValue> axes, std::span<const AxisValue> rest);

// The rest taken with no option set, as the adapter shows it under `bits` if it reads them so: each of the
// five channels' rest value on the axis it moves to, mirrored within its range where it is inverted there.
std::vector<AxisValue> RestUnder(std::span<const AxisValue> neutralRest, const OptionBits& bits,
                                 AdapterReading reading);

}  // namespace core
