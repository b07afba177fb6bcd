#pragma once

#include <array>
#include <cstdint>

namespace core {

// The adapter's only output report: report ID 0, the eight option bits, the first button channel.
using ConfigReport = std::array<std::uint8_t, 3>;

struct AdapterOptions {
    // In bit order: X, Y, Z, rX, rY inverted; channels 1/2, 3/4 and the pairs 1,2/3,4 swapped.
    std::array<bool, 8> options{};
    double firstButtonChannel = 12;
};

ConfigReport EncodeConfigReport(const AdapterOptions& state);

}  // namespace core
