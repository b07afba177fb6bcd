#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace core {

using OptionBits = std::array<bool, 8>;  // in the report's bit order, as AdapterOptions::options

// How the adapter may combine its options; from outside only its effect on the sticks tells them apart.
// The single swaps (1-2, 3-4) may act on the channels before the pair swap or on the axes after it; an
// inversion bit may name the axis a value ends on or the channel it came from.
enum class SwapOrder { SinglesThenPair, PairThenSingles };
enum class InvertSide { OutputAxis, InputChannel };

struct AdapterReading {
    SwapOrder swaps;
    InvertSide inversion;
    bool operator==(const AdapterReading&) const = default;
};

inline constexpr std::array<AdapterReading, 4> kAdapterReadings = {{
    {SwapOrder::SinglesThenPair, InvertSide::OutputAxis},
    {SwapOrder::SinglesThenPair, InvertSide::InputChannel},
    {SwapOrder::PairThenSingles, InvertSide::OutputAxis},
    {SwapOrder::PairThenSingles, InvertSide::InputChannel},
}};

// "pair-last+axis", "pair-last+channel", "pair-first+axis", "pair-first+channel".
std::string_view ReadingName(AdapterReading reading);
std::optional<AdapterReading> ParseReadingName(std::string_view name);

// Where the value of one of the five channels (0 = channel 1) shows up under these options if the adapter
// reads them so: the axis (0 = X ... 4 = rY) and whether it is inverted there.
struct ChannelPlacement {
    std::size_t axis;
    bool inverted;
    bool operator==(const ChannelPlacement&) const = default;
};
ChannelPlacement PlaceChannel(AdapterReading reading, const OptionBits& bits, std::size_t channel);

}  // namespace core
