// SDL 2.26.5's rules, each table against the values Debian 12's SDL printed for the emulated adapter
// (tests/linux/sdl_game_test.cpp runs it and checks the same rules live).
#include <gtest/gtest.h>

#include "core/sdl_game_controller.h"
#include "core/sdl_joystick.h"

namespace {

// Leaves value at 0 even for a range such as 100..200, because the reading to convert is passed
// separately as raw.
core::AbsInfo Axis(std::int32_t minimum, std::int32_t maximum, std::int32_t flat) {
    return {.value = 0, .minimum = minimum, .maximum = maximum, .fuzz = 0, .flat = flat, .resolution = 0};
}

// Without the hint the range is stretched and rounded: raw 600 of 0..1023 gives 600 * 65535 / 1023
// - 32768 = 5668.95, so 5669. With it, flat is cut out on both sides of the centre and the rest is
// rescaled in doubled units: the band ends at 1023 + 2 * 63 = 1149, and 600 gives (1200 - 1149) *
// 32768 / (1023 - 4 * 63) = 2167. That steeper slope passes full scale before the range ends, so
// the result is clamped to 32767.
TEST(SdlAxisValue, ScalesAsSdlPrintedWithAndWithoutItsDeadzoneHint) {
    struct Case {
        core::AbsInfo atOpen;
        std::int32_t raw;
        std::int32_t withoutHint;
        std::int32_t withHint;
    };
    // The centre of 100..200 is the whole number 150, yet it reads -1 without the hint. The
    // 500..500 rows guard against dividing by a range of zero.
    const Case cases[] = {
        {Axis(0, 1023, 63), 0, -32768, -32768},
        {Axis(0, 1023, 63), 256, -16368, -16363},
        {Axis(0, 1023, 63), 450, -3940, 0},  // within flat: 0 only with the hint
        {Axis(0, 1023, 63), 531, 1249, 0},   // 2% off centre
        {Axis(0, 1023, 63), 575, 4067, 42},
        {Axis(0, 1023, 63), 600, 5669, 2167},
        {Axis(0, 1023, 63), 767, 16367, 16362},
        {Axis(0, 1023, 63), 1023, 32767, 32767},
        {Axis(-512, 511, 63), -512, -32768, -32768},  // an offset range
        {Axis(-512, 511, 63), -300, -19187, -20103},
        {Axis(-512, 511, 63), -20, -1250, 0},
        {Axis(-512, 511, 63), 40, 2594, 0},
        {Axis(-512, 511, 63), 300, 19250, 20187},
        {Axis(-512, 511, 63), 511, 32767, 32767},
        {Axis(100, 200, 6), 100, -32768, -32768},
        {Axis(100, 200, 6), 150, -1, 0},
        {Axis(100, 200, 6), 160, 6553, 3449},
        {Axis(100, 200, 6), 200, 32767, 32767},
        {Axis(100, 200, 6), 250, 32767, 32767},  // beyond the range: clamped
        {Axis(500, 500, 0), 500, 500, 500},      // min = max: the raw value, clamped
        {Axis(500, 500, 0), 0, 0, 0},
        {Axis(500, 500, 0), 40000, 32767, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::SdlAxisValue(c.atOpen, c.raw, false), c.withoutHint)
            << c.atOpen.minimum << ".." << c.atOpen.maximum << " raw " << c.raw;
        EXPECT_EQ(core::SdlAxisValue(c.atOpen, c.raw, true), c.withHint)
            << c.atOpen.minimum << ".." << c.atOpen.maximum << " raw " << c.raw << " with the hint";
    }
    // Without flat the hint changes nothing near the centre.
    EXPECT_NE(core::SdlAxisValue(Axis(0, 1023, 0), 531, true), 0);
}

// The axis is shifted to start at 0, scaled by 32767 / 65535 and cut to an integer: -33 gives
// 32735 * 32767 / 65535 = 16367.25, so 16367.
TEST(SdlTriggerValue, IsAboutHalfTheAxisAbove32768SoACentredThrottleReadsHalfPressed) {
    struct Case {
        std::int32_t axis, trigger;
    };
    for (const Case c :
         {Case{-32768, 0}, Case{-16368, 8199}, Case{-33, 16367}, Case{16367, 24567}, Case{32767, 32767}}) {
        EXPECT_EQ(core::SdlTriggerValue(c.axis), c.trigger) << c.axis;
    }
}

// A set hint is false when it starts with 0, whatever follows, or when the whole word is false in
// upper or lower case. Other text, such as yes or falsey, is true.
TEST(SdlHintTrue, ReadsAHintAsSdlGetHintBooleanDoes) {
    struct Case {
        std::optional<std::string_view> value;
        bool byDefault, expected;
    };
    const Case cases[] = {{std::nullopt, false, false}, {std::nullopt, true, true}, {"", true, true},
                          {"1", false, true},           {"yes", false, true},       {"0", true, false},
                          {"0x", true, false},          {"false", true, false},     {"FALSE", true, false},
                          {"falsey", false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(core::SdlHintTrue(c.value, c.byDefault), c.expected) << (c.value ? *c.value : "(unset)");
    }
}

// Each number goes into the GUID low byte first: vendor 0x07C0 appears as c007 and version 0x0111
// as 1101. A change here changes the GUIDs spelled out below.
const core::EvdevIdentity kAdapter{
    .bus = 3, .vendor = 0x07C0, .product = 0x1110, .version = 0x0111, .name = "Tarvik RC adapter"};

// Both kinds get the same five axes, so the button codes alone decide whether an automatic mapping
// exists.
core::EvdevCapabilities Capabilities(bool gamepad) {
    core::EvdevCapabilities caps;
    for (int code = 0; code < 5; ++code) caps.axes.set(static_cast<std::size_t>(code));
    if (gamepad) {
        // 0x132 is left out, and buttons are numbered without gaps, so 0x133 is b2 and 0x134 is
        // b3.
        for (const int code : {0x130, 0x131, 0x133, 0x134}) caps.keys.set(static_cast<std::size_t>(code));
    } else {
        for (int code = 0x120; code < 0x128; ++code) caps.keys.set(static_cast<std::size_t>(code));
    }
    return caps;
}

TEST(SdlGuid, IsTheOneSdlPrintedWithItsNameCrcAndWithout) {
    // The CRC fills the GUID's second 16-bit word, low byte first: 0x2cf1 is f12c. Without it that
    // word is 0000.
    EXPECT_EQ(core::SdlNameCrc("Tarvik RC adapter"), 0x2cf1);
    EXPECT_EQ(core::SdlGuid(kAdapter, true), "0300f12cc00700001011000011010000");
    EXPECT_EQ(core::SdlGuid(kAdapter, false), "03000000c00700001011000011010000");
}

TEST(SdlAutomaticMapping, IsSdlsOwnForAGamepadWithTheThrottleAsTheLeftTrigger) {
    EXPECT_EQ(core::SdlAutomaticMapping(kAdapter, Capabilities(true)),
              "0300f12cc00700001011000011010000,Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,rightx:a3,"
              "righty:a4,lefttrigger:a2,crc:2cf1,platform:Linux");
    EXPECT_EQ(core::SdlAutomaticMapping(kAdapter, Capabilities(false)), std::nullopt) << "joystick buttons";
}

// A configured line matches with its CRC left out or different, and with another version, but not
// with another product. It replaces a gamepad's automatic mapping, and comes back under the
// device's own GUID, CRC included.
TEST(SdlGameControllerView, TakesTheLastConfiguredLineForTheDeviceAsSdlPrintedIt) {
    // Ends without a comma. A crc field is appended with no separator, so the expected text runs
    // platform:Linuxcrc:2cf1.
    const std::string sticks = ",Tarvik RC adapter,leftx:a3,lefty:a2~,rightx:a0,righty:a1,platform:Linux";
    using Source = core::SdlControllerView::Source;
    struct Case {
        const char* what;
        std::optional<std::string> config;
        bool gamepad;
        Source source;
        std::string mapping;
    };
    const std::string printed = "0300f12cc00700001011000011010000" + sticks;
    // A CRC in the configured GUID comes back as a crc field, ffff staying ffff. A line without a
    // platform gains platform:Linux, while one naming another system is still used.
    const Case cases[] = {
        {"no configuration, joystick", std::nullopt, false, Source::None, ""},
        {"no configuration, gamepad", std::nullopt, true, Source::Automatic,
         *core::SdlAutomaticMapping(kAdapter, Capabilities(true))},
        {"no name CRC", "03000000c00700001011000011010000" + sticks, false, Source::Configured, printed},
        {"no name CRC, gamepad", "03000000c00700001011000011010000" + sticks, true, Source::Configured, printed},
        {"the device's CRC", "0300f12cc00700001011000011010000" + sticks, false, Source::Configured,
         printed + "crc:2cf1,"},
        {"another CRC", "0300ffffc00700001011000011010000" + sticks, false, Source::Configured, printed + "crc:ffff,"},
        {"another version", "03000000c00700001011000022220000" + sticks, false, Source::Configured, printed},
        {"another system", "03000000c00700001011000011010000,Tarvik RC adapter,leftx:a3,platform:Windows", false,
         Source::Configured, "0300f12cc00700001011000011010000,Tarvik RC adapter,leftx:a3,platform:Windows"},
        {"no platform", "03000000c00700001011000011010000,Tarvik RC adapter,leftx:a3", false, Source::Configured,
         "0300f12cc00700001011000011010000,Tarvik RC adapter,leftx:a3,platform:Linux"},
        {"another product", "03000000c00700002222000011010000" + sticks, false, Source::None, ""},
        {"another bus", "050000000c0700001011000011010000" + sticks, false, Source::None, ""},
        {"after a line that is none", "not a mapping\n03000000c00700001011000011010000" + sticks, false,
         Source::Configured, printed},
        {"the last of two",
         "03000000c00700001011000011010000,First,leftx:a3,platform:Linux\n"
         "03000000c00700001011000011010000,Second,leftx:a0,platform:Linux",
         false, Source::Configured, "0300f12cc00700001011000011010000,Second,leftx:a0,platform:Linux"},
    };
    for (const Case& c : cases) {
        const core::SdlControllerView view = core::SdlGameControllerView(
            kAdapter, Capabilities(c.gamepad), c.config ? std::optional<std::string_view>(*c.config) : std::nullopt);
        EXPECT_EQ(view.source, c.source) << c.what;
        EXPECT_EQ(view.mapping, c.mapping) << c.what;
    }
}

}  // namespace
