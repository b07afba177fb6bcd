/*
 * Feeds hex-written HID report descriptors to the parser and checks the layout or the error that
 * comes back. Parse wraps the parser for input expected to be good; the refusal tests call it
 * directly to look at its result. Good layouts are checked for report lengths, field positions,
 * usages and logical ranges, malformed samples for the exact error text with its byte offset. The
 * adapter's descriptor serves both sides: whole it must parse, cut short it must not.
 */
#include "core/hid_report_descriptor.h"

#include <gtest/gtest.h>

#include "adapter_descriptors.h"
#include "hex_bytes.h"

namespace {

using core::ReportKind;

// A refusal is recorded as a non-fatal failure with the parser's error, then an empty layout is
// returned. Tests that index into its reports have to check the size or use at() first.
core::ReportLayout Parse(const char* hex) {
    const auto bytes = HexBytes(hex);
    auto parsed = core::ParseReportDescriptor(bytes);
    EXPECT_TRUE(parsed.layout) << parsed.error;
    return parsed.layout.value_or(core::ReportLayout{});
}

TEST(ReportDescriptor, GivesTheAdaptersReportsAndFields) {
    const auto layout = Parse(kAdapterDescriptor);
    EXPECT_FALSE(layout.Numbered());
    // ReportLength counts an ID byte even though these reports have no IDs: 11 bytes on the wire
    // give 12, and 16 output bits give 3. A kind with no report gives 0, not 1.
    EXPECT_EQ(layout.ReportLength(ReportKind::Input), 12);
    EXPECT_EQ(layout.ReportLength(ReportKind::Output), 3);
    EXPECT_EQ(layout.ReportLength(ReportKind::Feature), 0);

    const core::Report* input = layout.Find(ReportKind::Input, 0);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->WireLength(), 11u);
    ASSERT_EQ(input->fields.size(), 2u);
    const auto& axes = input->fields[0];
    EXPECT_EQ(axes.bitOffset, 0u);
    EXPECT_EQ(axes.bitSize, 16u);
    EXPECT_EQ(axes.count, 5u);
    EXPECT_EQ(axes.logicalMaximum, 1023);
    EXPECT_TRUE(axes.variable);
    // A usage has its page in the high 16 bits and its ID in the low 16, so the axes run from 0x30
    // to 0x34 on page 1.
    EXPECT_EQ(axes.UsageOf(0), 0x00010030u);
    EXPECT_EQ(axes.UsageOf(4), 0x00010034u);
    const auto& buttons = input->fields[1];
    EXPECT_EQ(buttons.bitOffset, 80u);
    EXPECT_EQ(buttons.UsageOf(0), 0x00090001u);
    EXPECT_EQ(buttons.UsageOf(7), 0x00090008u);
    EXPECT_EQ(buttons.UsageOf(20), 0x00090008u) << "the last usage repeats";

    const core::Report* output = layout.Find(ReportKind::Output, 0);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->bitLength, 16u);
    EXPECT_EQ(output->fields[0].UsageOf(0), 0xFF000001u);
}

TEST(ReportDescriptor, ReportLengthsCountTheIdByteAndTakeTheLongestReport) {
    // The length of a declared report is its data bits rounded up to bytes, plus one. Nine 1-bit
    // inputs take 2 bytes and give 3. Feature items of 2 and 4 bytes under one ID add up to 7,
    // whereas output reports of 2 and 5 bytes under two IDs give the longer one, 6.
    const struct {
        const char* name;
        const char* descriptor;
        std::uint16_t input, output, feature;
    } cases[] = {
        {"nothing", "", 0, 0, 0},
        {"collection without items", "A1 01 C0", 0, 0, 0},
        {"one output byte", "75 08 95 01 91 02", 0, 2, 0},
        {"bits rounded up to bytes", "75 01 95 09 81 02", 3, 0, 0},
        {"numbered: the longest of two", "85 01 75 08 95 02 91 02 85 02 95 05 91 02", 0, 6, 0},
        {"numbered: kinds apart", "85 01 75 08 95 02 81 02 91 02 B1 02 95 04 B1 02", 3, 3, 7},
        {"Push keeps, Pop restores the size", "75 08 95 02 A4 75 10 81 02 B4 91 02", 5, 3, 0},
        {"count zero adds nothing", "75 08 95 00 91 02", 0, 1, 0},
        {"long item passed over", "FE 02 10 AA BB 75 08 95 02 91 02", 0, 3, 0},
        {"reserved main tag passed over", "75 08 95 02 F0 91 02", 0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = Parse(c.descriptor);
        EXPECT_EQ(layout.ReportLength(ReportKind::Input), c.input);
        EXPECT_EQ(layout.ReportLength(ReportKind::Output), c.output);
        EXPECT_EQ(layout.ReportLength(ReportKind::Feature), c.feature);
    }
}

TEST(ReportDescriptor, ReadsLogicalRangesAsTheHidCoreDoes) {
    // The sign of the minimum decides how the maximum is read: FF after a minimum of 0 is 255, but
    // after 80, which is -128, it is -1.
    const struct {
        const char* name;
        const char* descriptor;
        std::int32_t minimum, maximum;
    } cases[] = {
        {"unsigned byte maximum", "15 00 25 FF 75 08 95 01 81 02", 0, 255},
        {"unsigned word maximum", "15 00 26 FF FF 75 10 95 01 81 02", 0, 65535},
        {"signed byte range", "15 81 25 7F 75 08 95 01 81 02", -127, 127},
        {"signed maximum below zero", "15 80 25 FF 75 08 95 01 81 02", -128, -1},
        {"signed word range", "16 00 80 26 FF 7F 75 10 95 01 81 02", -32768, 32767},
        {"four-byte values", "17 00 00 00 80 27 FF FF FF 7F 75 20 95 01 81 02", INT32_MIN, INT32_MAX},
        {"empty data is zero", "14 24 75 08 95 01 81 02", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = Parse(c.descriptor);
        ASSERT_EQ(layout.reports.size(), 1u);
        EXPECT_EQ(layout.reports[0].fields[0].logicalMinimum, c.minimum);
        EXPECT_EQ(layout.reports[0].fields[0].logicalMaximum, c.maximum);
    }
}

TEST(ReportDescriptor, TakesUsagesAtTheMainItem) {
    // An extended usage names its own page; a short one takes the page current at the main item.
    const auto layout = Parse("05 01 0B 05 00 09 00 09 31 05 02 75 08 95 02 81 02 09 30 75 08 95 01 81 02");
    const auto& fields = layout.reports.at(0).fields;
    ASSERT_EQ(fields.size(), 2u);
    // Usage 0B carries page 9 itself and keeps it. Page 1 is current when 31 is read, yet page 2
    // applies, because it is set before the main item.
    EXPECT_EQ(fields[0].UsageOf(0), 0x00090005u);
    EXPECT_EQ(fields[0].UsageOf(1), 0x00020031u);
    EXPECT_EQ(fields[1].UsageOf(0), 0x00020030u) << "locals are cleared after each main item";
    EXPECT_EQ(fields[1].bitOffset, 16u);
}

TEST(ReportDescriptor, RefusesMalformedDescriptorsCleanly) {
    const struct {
        const char* name;
        // Some samples build up state first. Pop drops the Report ID set after Push, so the next
        // Input is unnumbered beside a numbered one. Each 255 by 255 item adds 65025 bits, and the
        // third is too much.
        const char* descriptor;
        // The offset is where the refused item starts, not where the data ran out: in 05 01 26 FF
        // it is 2, the place of 26. A collection left open shows only at the end, so its offset is
        // the descriptor's length. Usage ranges are judged at the main item, not at the Usage
        // Maximum.
        const char* error;
    } cases[] = {
        {"item cut short", "05 01 26 FF", "item cut short at byte 2"},
        {"four-byte item cut short", "27 FF FF", "item cut short at byte 0"},
        {"long item header cut short", "FE 05", "long item cut short at byte 0"},
        {"long item data cut short", "FE 05 10 AA", "long item cut short at byte 0"},
        {"reserved item type", "0C", "reserved item type at byte 0"},
        {"End Collection first", "C0", "End Collection without a collection at byte 0"},
        {"collection left open", "A1 01 A1 00 C0", "collection not closed at byte 5"},
        {"Pop without Push", "B4", "Pop without Push at byte 0"},
        {"Report ID zero", "85 00", "Report ID outside 1..255 at byte 0"},
        {"Report ID too wide", "86 00 01", "Report ID outside 1..255 at byte 0"},
        {"Report ID after unnumbered", "75 08 95 01 81 02 85 01", "Report ID after unnumbered reports at byte 6"},
        {"unnumbered after numbered", "A4 85 01 75 08 95 01 81 02 B4 81 02",
         "unnumbered report after numbered ones at byte 10"},
        {"Report Size too large", "76 01 01", "Report Size too large at byte 0"},
        {"Report Count too large", "96 01 30", "Report Count too large at byte 0"},
        {"report too large", "75 FF 95 FF 81 02 81 02 81 02", "report too large at byte 8"},
        {"usage range reversed", "19 05 29 04 75 01 95 01 81 02", "Usage Maximum below Usage Minimum at byte 8"},
        {"usage range too wide", "1B 00 00 00 00 2B FF FF FF FF 81 02", "too many usages at byte 10"},
        {"Push too deep",
         "A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 A4",
         "Push nested too deep at byte 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = HexBytes(c.descriptor);
        const auto parsed = core::ParseReportDescriptor(bytes);
        EXPECT_FALSE(parsed.layout);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ReportDescriptor, RefusesTheAdapterCutShortAnywhereInsideItsCollection) {
    const auto whole = HexBytes(kAdapterDescriptor);
    // From six bytes on the collection is open, so a cut between two items must fail as well as
    // one inside an item. Shorter cuts are left out, as they may form a valid list of items.
    constexpr std::size_t kCollectionOpen = 6;
    for (std::size_t length = kCollectionOpen; length < whole.size(); ++length) {
        const auto parsed = core::ParseReportDescriptor(std::span(whole).first(length));
        EXPECT_FALSE(parsed.layout) << "cut after " << length << " bytes";
    }
}

}  // namespace
