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

private:
    std::vector<AxisHold> holds_;
};

// Whether every axis is back within a quarter of its half-range of its rest value, so that a new
// movement can start from there.
bool BackAtRest(std::span<const AxisValue> axes, std::span<const AxisValue> rest);

// The rest taken with no option set, as the adapter shows it under `bits` if it reads them so: each of the
// five channels' rest value on the axis it moves to, mirrored within its range where it is inverted there.
std::vector<AxisValue> RestUnder(std::span<const AxisValue> neutralRest, const OptionBits& bits,
                                 AdapterReading reading);

}  // namespace core
