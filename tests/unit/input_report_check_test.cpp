/*
 * Checks that a read counts as an input report only if its length is exactly that of one report in
 * the layout, picked by the first byte when reports are numbered, and that the read size follows
 * from the same layout.
 */
#include "core/input_report_check.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"

namespace {

// value() throws if the descriptor is refused, so a bad sample fails its test at once.
core::ReportLayout Layout(const char* descriptor) {
    return core::ParseReportDescriptor(HexBytes(descriptor)).layout.value();
}

// Unnumbered 3-byte input report; numbered input reports 1 (2 data bytes) and 2 (4 data bytes), output report 3.
constexpr const char* kUnnumbered = "75 08 95 03 81 02";
constexpr const char* kNumbered = "85 01 75 08 95 02 81 02 85 02 95 04 81 02 85 03 95 09 91 02";

struct ReadCase {
    const char* name;
    const char* descriptor;
    const char* read;
    bool whole;
};

TEST(IsWholeInputReport, TakesOneWholeReportOfTheLayoutPerRead) {
    const ReadCase cases[] = {
        {"unnumbered, its length", kUnnumbered, "01 02 03", true},
        {"unnumbered, short", kUnnumbered, "01 02", false},
        {"unnumbered, padded to a packet", kUnnumbered, "01 02 03 00 00 00 00 00 00 00 00 00", false},
        {"two reports in one read", kUnnumbered, "01 02 03 04 05 06", false},
        {"empty", kUnnumbered, "", false},
        {"numbered, ID 1's length", kNumbered, "01 0E 0F", true},
        {"numbered, ID 2's length", kNumbered, "02 0A 0B 0C 0D", true},
        {"numbered, ID 1 with ID 2's length", kNumbered, "01 0A 0B 0C 0D", false},
        {"numbered, an unknown ID", kNumbered, "07 0E 0F", false},
        {"numbered, the output report's ID", kNumbered, "03 00 00 00 00 00 00 00 00 00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::IsWholeInputReport(Layout(c.descriptor), HexBytes(c.read)), c.whole);
    }
}

TEST(InputReadSize, IsOneMoreThanTheLongestInputReport) {
    // The longest input reports are 3 bytes, and 5 with the ID byte. The spare byte lets a read
    // that is too long be told from a whole report.
    EXPECT_EQ(core::InputReadSize(Layout(kUnnumbered)), 4u);
    EXPECT_EQ(core::InputReadSize(Layout(kNumbered)), 6u) << "output reports do not count";
}

}  // namespace
