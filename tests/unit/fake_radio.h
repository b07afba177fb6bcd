#pragma once

// A transmitter behind the adapter, for the tests of the guided setup: the radio sends the four functions
// on the channels its order gives, in its own directions, and its switches and knobs on the channels above;
// the adapter applies the option bits in one of the readings it may have, and reports the channels from the
// first button channel on as buttons. Written from the readings' descriptions on its own, apart from core/.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/adapter_reading.h"
#include "core/config_report.h"

inline constexpr std::int32_t kFakeAxisMax = 1023;
inline constexpr std::int32_t kFakeCentre = 512;
inline constexpr std::size_t kFakeChannels = 12;
// A button is pressed while its channel is in the upper quarter of the range.
inline constexpr std::int32_t kFakePressedAbove = kFakeCentre + (kFakeAxisMax - kFakeCentre) / 2;

// A channel's value for a position from -1 (its low end) through 0 (the centre) to 1 (its high end).
inline std::int32_t FakeChannelValue(double position) {
    return static_cast<std::int32_t>(kFakeCentre + position * (position < 0 ? kFakeCentre : kFakeAxisMax - kFakeCentre));
}

struct FakeRadio {
    std::string order;  // by channel, e.g. "AETR"
    std::array<int, 4> direction{1, 1, 1,
                                 1};  // per function (roll, pitch, throttle, yaw): +1 the move raises its channel
    std::array<double, 4> stick{};    // per function: 0 at rest, 1 moved right/forward/up/right all the way
    std::array<double, kFakeChannels - 4> aux{};  // channels 5 on, each a position from -1 to 1

    // The channel (0 = channel 1) that carries a function, by its letter in "AETR".
    std::size_t ChannelOf(std::size_t function) const { return order.find("AETR"[function]); }

    // The value the radio sends on each of its channels.
    std::array<std::int32_t, kFakeChannels> Channels() const {
        std::array<std::int32_t, kFakeChannels> channels{};
        for (std::size_t f = 0; f < 4; ++f) {
            // Throttle rests at its low end; the others at the centre.
            const double from = f == 2 ? -1 : 0;
            const double position = from + (f == 2 ? 2 : 1) * stick[f];  // -1 .. 1
            channels[ChannelOf(f)] = FakeChannelValue(direction[f] * position);
        }
        for (std::size_t i = 0; i < aux.size(); ++i) channels[4 + i] = FakeChannelValue(aux[i]);
        return channels;
    }
};

// The five axes the adapter reports for these channels under these bits, in this reading; the adapter
// reports the channels from the first button channel on as buttons, and an axis whose channel is one of
// them rests at the centre.
inline std::array<std::int32_t, 5> FakeAdapterAxes(const std::array<std::int32_t, kFakeChannels>& channels,
                                                   const std::array<bool, 8>& bits, core::AdapterReading reading,
                                                   int firstButtonChannel) {
    const auto pair = [&](std::size_t i) { return bits[7] ? i ^ 2u : i; };
    const auto single = [&](std::size_t i) { return bits[i < 2 ? 5 : 6] ? i ^ 1u : i; };
    std::array<std::int32_t, 5> axes{};
    for (std::size_t axis = 0; axis < 5; ++axis) {
        std::size_t channel = axis;
        if (axis < 4) {
            channel = reading.swaps == core::SwapOrder::SinglesThenPair ? single(pair(axis)) : pair(single(axis));
        }
        if (static_cast<int>(channel) + 1 >= firstButtonChannel) {
            axes[axis] = kFakeCentre;
            continue;
        }
        const bool inverted = bits[reading.inversion == core::InvertSide::OutputAxis ? axis : channel];
        axes[axis] = inverted ? kFakeAxisMax - channels[channel] : channels[channel];
    }
    return axes;
}

// The eight buttons, button 1 in the low bit: the channels from the first button channel on.
inline std::uint8_t FakeAdapterButtons(const std::array<std::int32_t, kFakeChannels>& channels,
                                       int firstButtonChannel) {
    std::uint8_t buttons = 0;
    for (int button = 0; button < 8; ++button) {
        const int channel = firstButtonChannel + button;  // 1 = channel 1
        if (channel >= 1 && channel <= static_cast<int>(kFakeChannels) && channels[channel - 1] > kFakePressedAbove) {
            buttons |= static_cast<std::uint8_t>(1u << button);
        }
    }
    return buttons;
}
