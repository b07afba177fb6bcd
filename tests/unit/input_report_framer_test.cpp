/*
 * Checks the cutting of a byte stream into input reports when reads do not match report bounds.
 * Each case feeds its reads in order to one framer, which keeps an unfinished report between
 * calls, then compares the reports collected and the number of bytes it asks for next.
 */
#include "core/input_report_framer.h"

#include <gtest/gtest.h>

#include <vector>

#include "hex_bytes.h"

namespace {

using Reports = std::vector<std::vector<std::uint8_t>>;

core::ReportLayout Layout(const char* descriptor) {
    const auto bytes = HexBytes(descriptor);
    return core::ParseReportDescriptor(bytes).layout.value();
}

// Unnumbered 3-byte input report; numbered input reports 1 (2 data bytes) and 2 (4 data bytes).
constexpr const char* kUnnumbered = "75 08 95 03 81 02";
constexpr const char* kNumbered = "85 01 75 08 95 02 81 02 85 02 95 04 81 02 85 03 95 09 91 02";

struct FeedCase {
    const char* name;
    const char* descriptor;
    std::vector<const char*> reads;
    Reports expected;
    // Bytes still missing from the report begun, or the longest input report's length if none is
    // begun. After 01 0E one byte is missing; after a lone 02 four are.
    std::size_t wantedAfter;
};

TEST(InputReportFramer, CutsReadsIntoWholeReports) {
    // In the last case 07 is unknown and 03 is an output report's ID, so each is dropped as a
    // single byte and framing starts again at 01.
    const FeedCase cases[] = {
        {"one report per read", kUnnumbered, {"01 02 03", "04 05 06"}, {HexBytes("010203"), HexBytes("040506")}, 3},
        {"two reports in one read", kUnnumbered, {"01 02 03 04 05 06"}, {HexBytes("010203"), HexBytes("040506")}, 3},
        {"a report in pieces", kUnnumbered, {"01", "02 03 04"}, {HexBytes("010203")}, 2},
        {"numbered, by each ID's length", kNumbered, {"02 0A 0B 0C 0D 01 0E"}, {HexBytes("020A0B0C0D")}, 1},
        {"numbered, in pieces", kNumbered, {"01", "0E", "0F 02"}, {HexBytes("010E0F")}, 4},
        {"unknown ID passed over", kNumbered, {"07 03 01 0E 0F"}, {HexBytes("010E0F")}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = Layout(c.descriptor);
        core::InputReportFramer framer(layout);
        Reports reports;
        for (const char* read : c.reads) {
            const auto bytes = HexBytes(read);
            for (auto& report : framer.Feed(bytes)) reports.push_back(std::move(report));
        }
        EXPECT_EQ(reports, c.expected);
        EXPECT_EQ(framer.WantedBytes(), c.wantedAfter);
    }
}

TEST(InputReportFramer, AsksForAWholeReportOfTheLongestKindWhenNoneIsBegun) {
    const auto numbered = Layout(kNumbered);
    // Report 2 is the longest, with its ID and 4 data bytes.
    EXPECT_EQ(core::InputReportFramer(numbered).WantedBytes(), 5u) << "output reports do not count";
    const auto unnumbered = Layout(kUnnumbered);
    EXPECT_EQ(core::InputReportFramer(unnumbered).WantedBytes(), 3u);
}

TEST(InputReportFramer, WithoutInputReportsYieldsNothing) {
    const auto layout = Layout("75 08 95 02 91 02");
    core::InputReportFramer framer(layout);
    EXPECT_TRUE(framer.Feed(HexBytes("01 02 03")).empty());
    EXPECT_EQ(framer.WantedBytes(), 0u);
}

}  // namespace
