#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <variant>

#include "core/adapter_reading.h"
#include "core/setup_target.h"

namespace core {

// What a setup saw of one function: the axis it moved (0 = X) and whether that axis rose (+1) or fell (-1).
struct SeenMovement {
    std::size_t axis;
    int direction;
    bool operator==(const SeenMovement&) const = default;
};
// Indexed by StickFunction. Seen with no option set, the axis is the channel the radio sends the function on.
using SeenFunctions = std::array<SeenMovement, kStickFunctionCount>;

// The radio's order of the first four channels as radios name it, e.g. "AETR"; seen with no option set.
std::string RadioOrder(const SeenFunctions& raw);

struct UnreachableOrder {
    std::string order;
    bool operator==(const UnreachableOrder&) const = default;
};

// The option bits that put roll, pitch, throttle and yaw on X, Y, Z and rX in the target's directions when
// the adapter reads them so; the rY bit stays clear. The swaps reach 8 of the 24 orders: those that keep
// the two functions of channels 1 and 2 together.
std::variant<OptionBits, UnreachableOrder> SolveOptions(const SeenFunctions& raw, SetupTarget target,
                                                        AdapterReading reading);

// What the movements would show under `bits` if the adapter reads them so.
SeenFunctions PredictSeen(const SeenFunctions& raw, const OptionBits& bits, AdapterReading reading);

// What the movements show when the target is reached.
SeenFunctions TargetSeen(SetupTarget target);

}  // namespace core
