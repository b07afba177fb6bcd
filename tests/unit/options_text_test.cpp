/*
 * Checks that one set of adapter options gives matching report bytes, a short summary and a
 * summary with the button channel.
 */
#include "core/options_text.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsText, NamesTheSwapsThenTheInversionsThenTheFirstButtonChannel) {
    constexpr bool o = false, X = true;
    const struct {
        // Entry i is bit i of the middle report byte: inversions of x, y, z, rx, ry, then swaps
        // 1-2, 3-4, 12-34. Entries 1 and 6 give 0x02 + 0x40 = 0x42. The last byte is the channel.
        std::array<bool, 8> options;
        double channel;
        const char* hex;
        const char* summary;
        const char* whole;
    } cases[] = {
        {{o, o, o, o, o, o, o, o},
         12,
         "00 00 0C",
         "no swaps, no inversions",
         "no swaps, no inversions, buttons from channel 12"},
        {{o, X, o, o, o, o, X, o}, 12, "00 42 0C", "swap 3-4, invert y", "swap 3-4, invert y, buttons from channel 12"},
        {{X, o, o, X, X, X, o, X},
         5,
         "00 B9 05",
         "swap 1-2, swap 12-34, invert x, invert rx, invert ry",
         "swap 1-2, swap 12-34, invert x, invert rx, invert ry, buttons from channel 5"},
    };
    for (const auto& c : cases) {
        const core::AdapterOptions options{c.options, c.channel};
        EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(options)), c.hex);
        EXPECT_EQ(core::OptionsSummary(options), c.summary);
        EXPECT_EQ(core::ConfigurationSummary(options), c.whole);
    }
}

}  // namespace
