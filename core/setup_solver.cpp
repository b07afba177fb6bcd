/*
 * Searches for the option bits that turn the radio's channel order and directions into the wanted
 * ones, and predicts what given bits would show. Both ask PlaceChannel where a channel lands, so
 * both results hold only for the adapter reading passed in. Nothing is kept between calls.
 */
#include "core/setup_solver.h"

#include "core/option_names.h"

namespace core {

std::string RadioOrder(const SeenFunctions& raw) {
    std::string order(kStickFunctionCount, '?');
    for (const StickFunction function : kStickFunctions) {
        // The letter goes to the position of the axis moved: throttle on 0, roll on 1, pitch on 2
        // and yaw on 3 give "TAER". A position no function claims stays '?'.
        if (raw[Index(function)].axis < order.size()) order[raw[Index(function)].axis] = FunctionLetter(function);
    }
    return order;
}

SeenFunctions PredictSeen(const SeenFunctions& raw, const OptionBits& bits, AdapterReading reading) {
    SeenFunctions seen{};
    for (std::size_t f = 0; f < kStickFunctionCount; ++f) {
        const ChannelPlacement placed = PlaceChannel(reading, bits, raw[f].axis);
        seen[f] = {placed.axis, placed.inverted ? -raw[f].direction : raw[f].direction};
    }
    return seen;
}

SeenFunctions TargetSeen(SetupTarget target) {
    SeenFunctions seen{};
    for (const StickFunction function : kStickFunctions) {
        seen[Index(function)] = {Index(function), TargetDirection(target, function)};
    }
    return seen;
}

std::variant<OptionBits, UnreachableOrder> SolveOptions(const SeenFunctions& raw, SetupTarget target,
                                                        AdapterReading reading) {
    for (unsigned swaps = 0; swaps < 8; ++swaps) {
        OptionBits bits{};
        for (std::size_t s = 0; s < kSwapNames.size(); ++s) bits[kFirstSwapBit + s] = (swaps >> s) & 1u;
        bool placed = true;
        for (std::size_t f = 0; f < kStickFunctionCount; ++f) {
            placed = placed && PlaceChannel(reading, bits, raw[f].axis).axis == f;
        }
        if (!placed) continue;
        for (const StickFunction function : kStickFunctions) {
            const SeenMovement& movement = raw[Index(function)];
            // The reading decides whether an inversion bit belongs to the axis a function ends on
            // or to the channel it came from: for roll seen on axis 1, bit 0 or bit 1.
            const std::size_t bit = reading.inversion == InvertSide::OutputAxis ? Index(function) : movement.axis;
            bits[bit] = movement.direction != TargetDirection(target, function);
        }
        return bits;
    }
    return UnreachableOrder{RadioOrder(raw)};
}

}  // namespace core
