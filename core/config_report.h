#pragma once

#include <array>
#include <cstdint>

namespace core {

// The adapter's only output report: report ID 0, the eight option bits, the first button channel.
using ConfigReport = std::array<std::uint8_t, 3>;

// The channels from which on the adapter may report buttons, and the one it starts with.
inline constexpr int kFirstButtonChannelMin = 3;
inline constexpr int kFirstButtonChannelMax = 12;
inline constexpr int kFirstButtonChannelStart = 12;

struct AdapterOptions {
    // In bit order: X, Y, Z, rX, rY inverted; channels 1/2, 3/4 and the pairs 1,2/3,4 swapped.
    std::array<bool, 8> options{};
    double firstButtonChannel = kFirstButtonChannelStart;

    bool operator==(const AdapterOptions&) const = default;
};

ConfigReport EncodeConfigReport(const AdapterOptions& state);

}  // namespace core
