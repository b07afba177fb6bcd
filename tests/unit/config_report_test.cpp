/*
 * Checks the three bytes EncodeConfigReport makes from the options and channel: a zero, a mask
 * with option n at bit n, and the channel cut to a whole number.
 */
#include "core/config_report.h"

#include <gtest/gtest.h>

namespace {

core::AdapterOptions With(std::array<bool, 8> options, double channel) { return {options, channel}; }

TEST(ConfigReport, EncodesTheWholeConfiguration) {
    constexpr bool o = false, X = true;
    // Options are counted from 0: 1 and 3 give 0x02 | 0x08 = 0x0A, and 5 to 7 give 0xE0.
    const struct {
        const char* name;
        core::AdapterOptions state;
        core::ConfigReport expected;
    } cases[] = {
        {"all clear, 12", With({o, o, o, o, o, o, o, o}, 12), {0x00, 0x00, 0x0C}},
        {"all set, 3", With({X, X, X, X, X, X, X, X}, 3), {0x00, 0xFF, 0x03}},
        {"only the pair swap", With({o, o, o, o, o, o, o, X}, 12), {0x00, 0x80, 0x0C}},
        {"all three swaps", With({o, o, o, o, o, X, X, X}, 12), {0x00, 0xE0, 0x0C}},
        {"Y then rX", With({o, X, o, X, o, o, o, o}, 12), {0x00, 0x0A, 0x0C}},
        {"X, channel 11", With({X, o, o, o, o, o, o, o}, 11), {0x00, 0x01, 0x0B}},
        {"channel truncated toward zero", With({o, o, o, o, o, o, o, o}, 9.75), {0x00, 0x00, 0x09}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::EncodeConfigReport(c.state), c.expected) << c.name;
    }
}

TEST(ConfigReport, EachOptionHasItsOwnBit) {
    for (std::size_t bit = 0; bit < 8; ++bit) {
        // The channel is left at its default, so this also pins that to 12, the 0x0C in the last
        // byte.
        core::AdapterOptions state;
        state.options[bit] = true;
        EXPECT_EQ(core::EncodeConfigReport(state), (core::ConfigReport{0x00, static_cast<std::uint8_t>(1u << bit), 0x0C}))
            << "bit " << bit;
    }
}

}  // namespace
