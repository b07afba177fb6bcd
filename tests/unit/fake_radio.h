#pragma once

// A transmitter behind the adapter, for the tests of the guided setup: the radio sends the four functions
// on the channels its order gives, in its own directions; the adapter applies the option bits in one of the
// readings it may have. Written from the readings' descriptions on its own, apart from core/.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/adapter_reading.h"
#include "core/config_report.h"

inline constexpr std::int32_t kFakeAxisMax = 1023;
inline constexpr std::int32_t kFakeCentre = 512;

struct FakeRadio {
    std::string order;  // by channel, e.g. "AETR"
    std::array<int, 4> direction{1, 1, 1,
                                 1};  // per function (roll, pitch, throttle, yaw): +1 the move raises its channel
    std::array<double, 4> stick{};    // per function: 0 at rest, 1 moved right/forward/up/right all the way

    // The channel (0 = channel 1) that carries a function, by its letter in "AETR".
    std::size_t ChannelOf(std::size_t function) const { return order.find("AETR"[function]); }

    // The value the radio sends on each of the five channels.
    std::array<std::int32_t, 5> Channels() const {
        std::array<std::int32_t, 5> channels{kFakeCentre, kFakeCentre, kFakeCentre, kFakeCentre, kFakeCentre};
        for (std::size_t f = 0; f < 4; ++f) {
            // Throttle rests at its low end; the others at the centre.
            const double from = f == 2 ? -1 : 0;
            const double position = from + (f == 2 ? 2 : 1) * stick[f];  // -1 .. 1
            const double raw = direction[f] * position;
            channels[ChannelOf(f)] =
                static_cast<std::int32_t>(kFakeCentre + raw * (raw < 0 ? kFakeCentre : kFakeAxisMax - kFakeCentre));
        }
        return channels;
    }
};

// The five axes the adapter reports for these channels under these bits, in this reading.
inline std::array<std::int32_t, 5> FakeAdapterAxes(const std::array<std::int32_t, 5>& channels,
                                                   const std::array<bool, 8>& bits, core::AdapterReading reading) {
    const auto pair = [&](std::size_t i) { return bits[7] ? i ^ 2u : i; };
    const auto single = [&](std::size_t i) { return bits[i < 2 ? 5 : 6] ? i ^ 1u : i; };
    std::array<std::int32_t, 5> axes{};
    for (std::size_t axis = 0; axis < 5; ++axis) {
        std::size_t channel = axis;
        if (axis < 4) {
            channel = reading.swaps == core::SwapOrder::SinglesThenPair ? single(pair(axis)) : pair(single(axis));
        }
        const bool inverted = bits[reading.inversion == core::InvertSide::OutputAxis ? axis : channel];
        axes[axis] = inverted ? kFakeAxisMax - channels[channel] : channels[channel];
    }
    return axes;
}
