/*
 * Follows an input report from raw bytes to text: a descriptor is parsed into a layout,
 * ReadChannels takes the values out by that layout, and ChannelLine prints them on one line. The
 * last test skips the parsing and gives ChannelScreen a hand-made state to draw.
 */
#include "core/channel_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "core/channel_view.h"
#include "hex_bytes.h"

namespace {

core::ReportLayout Layout(const char* descriptor) {
    const auto bytes = HexBytes(descriptor);
    return core::ParseReportDescriptor(bytes).layout.value();
}

std::string Line(const core::ReportLayout& layout, const char* report) {
    const auto bytes = HexBytes(report);
    return core::ChannelLine(core::ReadChannels(layout, bytes));
}

TEST(ChannelState, DecodesTheAdaptersInputReports) {
    const auto layout = Layout(kAdapterDescriptor);
    // Axes are little-endian, so FF01 is 0x01FF = 511. A value above the logical maximum comes
    // through unchanged, as FFFF shows. 85 is binary 10000101: buttons 1, 3 and 8. One missing
    // byte empties the whole line, though the five axes arrived.
    const struct {
        const char* name;
        const char* report;
        const char* line;
    } cases[] = {
        {"centred, no button", "FF01 FF01 FF01 FF01 FF01 00", "X 511 Y 511 Z 511 Rx 511 Ry 511 buttons ........"},
        {"ends of the range", "0000 FF03 0000 FF03 0000 00", "X 0 Y 1023 Z 0 Rx 1023 Ry 0 buttons ........"},
        {"bits above the field ignored", "FFFF 0000 0000 0000 0000 00", "X 65535 Y 0 Z 0 Rx 0 Ry 0 buttons ........"},
        {"buttons 1, 3 and 8", "0000 0000 0000 0000 0000 85", "X 0 Y 0 Z 0 Rx 0 Ry 0 buttons #.#....#"},
        {"report cut short", "0000 0000 0000 0000 0000", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Line(layout, c.report), c.line) << c.name;
    }
}

TEST(ChannelState, FollowsSignsIdsAndPadding) {
    // The sign depends on the field's width: the low four bits of 0F are all set, giving -1. In
    // the numbered case 01 selects the report with X, and 2A is 42.
    const struct {
        const char* name;
        const char* descriptor;
        const char* report;
        const char* line;
    } cases[] = {
        {"signed 8-bit axes", "05 01 09 30 09 31 15 81 25 7F 75 08 95 02 81 02", "81 7F", "X -127 Y 127"},
        {"signed 4-bit axis", "05 01 09 32 15 F8 25 07 75 04 95 01 81 02 75 04 81 03", "0F", "Z -1"},
        {"constant padding left out", "75 08 95 01 81 03 05 01 09 30 15 00 25 64 81 02", "FF 32", "X 50"},
        {"array items left out", "05 09 19 01 29 08 15 01 25 08 75 08 95 01 81 00", "03", ""},
        {"numbered: the ID picks the report", "85 02 05 01 09 31 75 08 95 01 81 02 85 01 09 30 81 02", "01 2A", "X 42"},
        {"other usages by page and number", "05 02 09 BB 75 08 95 01 81 02", "07", "0002:00BB 7"},
    };
    for (const auto& c : cases) {
        const auto layout = Layout(c.descriptor);
        EXPECT_EQ(Line(layout, c.report), c.line) << c.name;
    }
}

TEST(ChannelView, DrawsABarOverTheLogicalRange) {
    core::ChannelState state;
    // An axis holds name, value, minimum and maximum. Z at 0 in -100..100 fills 100 / 200 * 32 =
    // 16 cells. An empty range draws none, and 2000 fills the bar while its number stays as read.
    state.axes = {{"X", 0, 0, 1023}, {"Y", 1023, 0, 1023}, {"Z", 0, -100, 100}, {"Rx", 5, 5, 5}, {"Ry", 2000, 0, 1023}};
    state.buttons = {true, false, true};
    const std::vector<std::string> expected = {
        "X                   0  ................................",
        "Y                1023  ################################",
        "Z                   0  ################................",
        "Rx                  5  ................................",
        "Ry               2000  ################################",
        "buttons           1-3  #.#",
    };
    EXPECT_EQ(core::ChannelScreen(state), expected);
}

}  // namespace
