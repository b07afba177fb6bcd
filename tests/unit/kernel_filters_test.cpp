// The kernel's rules (Linux 6.1): hid-input's defaults, the input core's smoothing, joydev's correction. The
// figures follow drivers/hid/hid-input.c, drivers/input/input.c and drivers/input/joydev.c.
#include <gtest/gtest.h>

#include "core/evdev_filters.h"
#include "core/joydev_correction.h"

namespace {

TEST(HidInputFilters, AreARangeOver256AndOver16) {
    struct Case {
        std::int32_t minimum, maximum, fuzz, flat;
    };
    for (const Case c : {Case{0, 1023, 3, 63}, Case{0, 255, 0, 15}, Case{-32768, 32767, 255, 4095}, Case{7, 7, 0, 0},
                         Case{100, 200, 0, 6}}) {
        const core::AxisFilters filters = core::HidInputFilters(c.minimum, c.maximum);
        EXPECT_EQ(filters.fuzz, c.fuzz) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(filters.flat, c.flat) << c.minimum << ".." << c.maximum;
    }
}

TEST(Defuzz, KeepsSmallChangesBackAndLetsLargeOnesThrough) {
    struct Case {
        std::int32_t old, value, fuzz, passed;
    };
    const Case cases[] = {
        {511, 511, 3, 511},     // no change
        {511, 512, 3, 511},     // within fuzz: a quarter of the way, rounded toward zero
        {511, 513, 3, 511},     //
        {511, 514, 3, 512},     // within 2*fuzz: half of the way
        {511, 516, 3, 513},     //
        {511, 517, 3, 517},     // beyond: as sent
        {511, 505, 3, 505},     //
        {-100, -103, 8, -100},  // within fuzz/2: the old value stays
        {-100, -106, 8, -101},  // a quarter, toward zero
        {-100, -112, 8, -106},  // half
        {511, 512, 0, 512},     // no fuzz: every value passes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::Defuzz(c.old, c.value, c.fuzz), c.passed) << c.old << " -> " << c.value << " fuzz " << c.fuzz;
    }
}

TEST(JoydevCorrection, FromThePlugTurnsFlatIntoADeadBandAroundTheCentre) {
    const core::JsCorrection atPlug = core::JoydevConnectCorrection(
        {.value = 511, .minimum = 0, .maximum = 1023, .fuzz = 3, .flat = 63, .resolution = 0});
    EXPECT_EQ(atPlug.type, core::JsCorrection::kBroken);
    EXPECT_EQ(atPlug.prec, 3);
    EXPECT_EQ(atPlug.coef[0], 448);
    EXPECT_EQ(atPlug.coef[1], 574);
    EXPECT_EQ(atPlug.coef[2], 1394469);  // (1 << 29) / (511 - 126)
    EXPECT_EQ(atPlug.coef[3], 1394469);
    EXPECT_TRUE(core::HasDeadBand(atPlug));

    struct Case {
        std::int32_t raw, js;
    };
    // About 12% of the half-travel either side of the centre reads 0, the throttle at half included.
    for (const Case c : {Case{511, 0}, Case{531, 0}, Case{449, 0}, Case{574, 0}, Case{575, 85}, Case{1023, 32767},
                         Case{0, -32767}, Case{448, 0}, Case{447, -86}}) {
        EXPECT_EQ(core::JoydevCorrect(atPlug, c.raw), c.js) << "raw " << c.raw;
    }
}

TEST(JoydevCorrection, WithoutADeadBandIsLinearOverTheWholeRange) {
    const core::JsCorrection linear = core::CorrectionWithoutDeadBand(0, 1023);
    EXPECT_EQ(linear.type, core::JsCorrection::kBroken);  // type 0 would hand raw values through
    EXPECT_EQ(linear.coef[0], 511);
    EXPECT_EQ(linear.coef[1], 511);
    EXPECT_EQ(linear.coef[2], 1050628);  // (1 << 29) / 511
    EXPECT_EQ(linear.coef[3], 1050628);
    EXPECT_EQ(linear.prec, 0);
    EXPECT_FALSE(core::HasDeadBand(linear));
    struct Case {
        std::int32_t raw, js;
    };
    for (const Case c : {Case{511, 0}, Case{531, 1282}, Case{100, -26356}, Case{0, -32767}, Case{1023, 32767}}) {
        EXPECT_EQ(core::JoydevCorrect(linear, c.raw), c.js) << "raw " << c.raw;
    }
    // An offset range has its centre in the middle.
    const core::JsCorrection offset = core::CorrectionWithoutDeadBand(-512, 511);
    EXPECT_EQ(offset.coef[0], 0);
    EXPECT_EQ(core::JoydevCorrect(offset, -512), -32767);
    EXPECT_EQ(core::JoydevCorrect(offset, 511), 32767);
    // With no range joydev corrects nothing, and neither does this.
    EXPECT_EQ(core::CorrectionWithoutDeadBand(500, 500).type, core::JsCorrection::kNone);
}

TEST(JoydevCorrection, NoneHandsRawValuesThroughClampedAndAnUnknownTypeGivesZero) {
    core::JsCorrection none;
    EXPECT_FALSE(core::HasDeadBand(none));
    EXPECT_EQ(core::JoydevCorrect(none, 700), 700);
    EXPECT_EQ(core::JoydevCorrect(none, 40000), 32767);
    EXPECT_EQ(core::JoydevCorrect(none, -40000), -32767);
    core::JsCorrection unknown;
    unknown.type = 7;
    EXPECT_EQ(core::JoydevCorrect(unknown, 700), 0);
}

}  // namespace
