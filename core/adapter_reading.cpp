/*
 * Works out which axis one channel's value lands on, and whether it is inverted there, under one
 * assumed way of combining the option bits. Readings and their names are matched by position
 * alone.
 */
#include "core/adapter_reading.h"

#include <utility>

#include "core/option_names.h"

namespace core {

namespace {

// Entry i names kAdapterReadings[i], so a change of order in either array must be made in both.
constexpr std::array<std::string_view, kAdapterReadings.size()> kNames = {"pair-last+axis", "pair-last+channel",
                                                                          "pair-first+axis", "pair-first+channel"};

std::size_t IndexOf(AdapterReading reading) {
    for (std::size_t i = 0; i < kAdapterReadings.size(); ++i) {
        if (kAdapterReadings[i] == reading) return i;
    }
    return 0;
}

}  // namespace

std::string_view ReadingName(AdapterReading reading) { return kNames[IndexOf(reading)]; }

std::optional<AdapterReading> ParseReadingName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return kAdapterReadings[i];
    }
    return std::nullopt;
}

ChannelPlacement PlaceChannel(AdapterReading reading, const OptionBits& bits, std::size_t channel) {
    // Which channel each of the first four axes carries, built up one swap at a time.
    std::array<std::size_t, 4> carried = {0, 1, 2, 3};
    const auto singles = [&] {
        if (bits[kFirstSwapBit]) std::swap(carried[0], carried[1]);
        if (bits[kFirstSwapBit + 1]) std::swap(carried[2], carried[3]);
    };
    const auto pair = [&] {
        if (bits[kFirstSwapBit + 2]) carried = {carried[2], carried[3], carried[0], carried[1]};
    };
    // The order matters once a single swap and the pair swap are both set. With the first single
    // swap and the pair swap, singles first gives 2,3,1,0 and puts channel 0 on axis 3, while pair
    // first gives 3,2,0,1 and puts it on axis 2.
    if (reading.swaps == SwapOrder::SinglesThenPair) {
        singles();
        pair();
    } else {
        pair();
        singles();
    }
    std::size_t axis = channel;  // channel 5 never moves
    for (std::size_t i = 0; i < carried.size(); ++i) {
        if (carried[i] == channel) axis = i;
    }
    return {axis, bits[reading.inversion == InvertSide::OutputAxis ? axis : channel]};
}

}  // namespace core
