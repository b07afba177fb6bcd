// Debian's real SDL 2 as the game, in the testbed's event and js nodes: what it hands a game before and after
// the filters come off, and the core's rules for SDL against what it printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "core/joydev_correction.h"
#include "core/sdl_game_controller.h"
#include "core/sdl_joystick.h"
#include "linux/event_node.h"
#include "linux/kernel_filters.h"
#include "linux/udev_handles.h"
#include "probe_process.h"
#include "testbed.h"

namespace {

constexpr int kX = 0, kY = 1, kZ = 2, kRy = 4;

struct Bed {
    Testbed testbed;
    tarvik::UniqueUdev udev{udev_new()};
    std::string hidraw;
    explicit Bed(const GameNodes::Options& options = {}) {
        hidraw = testbed.AddHidraw({0, kAdapterDescriptor});
        testbed.AddInputDevice(0, options);
    }
    GameNodes& Game() { return testbed.Game(0); }
};

ProbeProcess::Environment Hints(bool deadzones, std::optional<std::string> config = std::nullopt) {
    return {{"SDL_LINUX_JOYSTICK_DEADZONES", deadzones ? std::optional<std::string>("1") : std::nullopt},
            {"SDL_GAMECONTROLLERCONFIG", std::move(config)},
            {"SDL_LINUX_JOYSTICK_CLASSIC", std::nullopt},
            {"SDL_JOYSTICK_DISABLE_UDEV", std::nullopt}};
}

// Moves one axis, then Ry to the end of its travel farther away as a marker: once SDL has reported the marker it
// has taken the move before it, whether or not that changed what it hands on.
class Stick {
public:
    Stick(GameNodes& game, ProbeProcess& probe) : game_(game), probe_(probe) {}
    std::vector<int> MoveAndRead(int code, std::int32_t raw) {
        game_.Move(code, raw);
        EXPECT_TRUE(Marker(std::chrono::seconds(5))) << "SDL reported no marker";
        return probe_.Axes();
    }
    // SDL's classic mode passes over the first values of each axis on a js node; this moves the marker until
    // SDL reports it.
    void UntilReported() {
        for (int tries = 0; tries < 5 && !Marker(std::chrono::milliseconds(300)); ++tries) {
        }
    }

private:
    bool Marker(std::chrono::milliseconds wait) {
        const core::AbsInfo ry = game_.Abs(kRy);
        game_.Move(kRy, ry.value - ry.minimum > ry.maximum - ry.value ? ry.minimum : ry.maximum);
        return probe_.LineStarting("joy 0 axis 4 ", wait) != "<no line>";
    }

    GameNodes& game_;
    ProbeProcess& probe_;
};

TEST(SdlGame, ScalesEachAxisAsTheCoreSaysWithAndWithoutItsDeadzoneHint) {
    struct Case {
        const char* what;
        std::pair<std::int32_t, std::int32_t> range;
        std::vector<std::int32_t> raws;
    };
    const Case cases[] = {
        {"0..1023", {0, 1023}, {0, 256, 450, 531, 575, 600, 767, 1023}},
        {"offset -512..511", {-512, 511}, {-512, -300, -20, 40, 300, 511}},
        {"100..200", {100, 200}, {100, 150, 160, 200, 250}},
        {"min = max", {500, 500}, {500, 0, 40000}},
    };
    for (const bool deadzones : {false, true}) {
        for (const Case& c : cases) {
            GameNodes::Options options;
            options.ranges = {{kX, c.range}};
            Bed bed(options);
            const core::AbsInfo atOpen = bed.Game().Abs(kX);
            ProbeProcess probe({SDL_PROBE_BINARY}, Hints(deadzones));
            ASSERT_EQ(UntilReady(probe).back(), "READY");
            Stick stick(bed.Game(), probe);
            for (const std::int32_t raw : c.raws) {
                const std::vector<int> axes = stick.MoveAndRead(kX, raw);
                ASSERT_EQ(axes.size(), 5u);
                // The input core smooths the move first; with these steps it passes.
                ASSERT_EQ(bed.Game().Abs(kX).value, raw);
                EXPECT_EQ(axes[0], core::SdlAxisValue(atOpen, raw, deadzones))
                    << c.what << " raw " << raw << (deadzones ? " with" : " without") << " the hint";
            }
        }
    }
}

// 2% of the travel off centre, inside the kernel's flat (63 of 511).
constexpr std::int32_t kSlightlyOff = 511 + 20;

TEST(SdlGame, WithTheDeadzoneHintAStickSlightlyOffCentreReadsZeroUntilTheFiltersAreOff) {
    Bed bed;
    {
        ProbeProcess probe({SDL_PROBE_BINARY}, Hints(true));
        ASSERT_EQ(UntilReady(probe).back(), "READY");
        EXPECT_EQ(Stick(bed.Game(), probe).MoveAndRead(kX, kSlightlyOff)[0], 0);
    }
    const tarvik::FiltersOff off = tarvik::TakeFiltersOff(bed.udev.get(), bed.hidraw);
    ASSERT_EQ(off.event.kind, tarvik::FilterOutcome::Kind::Done);
    // SDL reads the absinfo when a game opens the device: the next game gets it without flat.
    ProbeProcess probe({SDL_PROBE_BINARY}, Hints(true));
    ASSERT_EQ(UntilReady(probe).back(), "READY");
    const int value = Stick(bed.Game(), probe).MoveAndRead(kX, kSlightlyOff + 10)[0];
    EXPECT_NE(value, 0);
    EXPECT_EQ(value, core::SdlAxisValue(bed.Game().Abs(kX), kSlightlyOff + 10, true));
}

TEST(SdlGame, TakesTheGamepadVariantForAControllerWithTheMappingTheCoreMakesAndTheThrottleAsATrigger) {
    for (const auto buttons : {GameNodes::Buttons::Joystick, GameNodes::Buttons::Gamepad}) {
        GameNodes::Options options;
        options.buttons = buttons;
        Bed bed(options);
        const tarvik::EventNodeReading reading = tarvik::ReadEventNode(Testbed::EventNode(0));
        const auto automatic = core::SdlAutomaticMapping(reading.identity, reading.capabilities);
        ProbeProcess probe({SDL_PROBE_BINARY}, Hints(false));
        const std::vector<std::string> lines = UntilReady(probe);
        ASSERT_EQ(lines.back(), "READY");
        const bool gamepad = buttons == GameNodes::Buttons::Gamepad;
        EXPECT_EQ(lines.at(1), "joystick 0 name=Tarvik RC adapter|path=/dev/input/event0|guid=" +
                                   core::SdlGuid(reading.identity, true) +
                                   "|gamecontroller=" + (gamepad ? "yes" : "no"));
        EXPECT_EQ(automatic.has_value(), gamepad);
        if (!gamepad) continue;
        EXPECT_EQ(lines.at(2), "mapping 0 " + *automatic);

        // The throttle is the left trigger: centred it reads half pressed, its lower half reads near nothing.
        Stick stick(bed.Game(), probe);
        const core::AbsInfo z = bed.Game().Abs(kZ);
        for (const std::int32_t raw : {1023, 0, 511, 256, 767}) {
            const int axis = stick.MoveAndRead(kZ, raw)[2];
            EXPECT_EQ(axis, core::SdlAxisValue(z, raw, false));
            EXPECT_EQ(probe.Controls().find(" lefttrigger=" + std::to_string(core::SdlTriggerValue(axis)) + " ") !=
                          std::string::npos,
                      true)
                << "raw " << raw << ": " << probe.Seen().back();
        }
    }
}

// SDL 2.26.5 as measured here: neither the GUID's name CRC, nor its version, nor a platform field keeps a
// configured line from applying.
TEST(SdlGame, TakesAMappingFromItsConfigurationAsTheCoreSays) {
    const std::string sticks = ",Tarvik RC adapter,leftx:a3,lefty:a2~,rightx:a0,righty:a1,platform:Linux";
    const std::vector<std::string> lines = {
        "03000000c00700001011000011010000" + sticks,  // no name CRC
        "0300f12cc00700001011000011010000" + sticks,  // the device's CRC
        "0300ffffc00700001011000011010000" + sticks,  // another name's CRC
        "03000000c00700001011000000000000" + sticks,  // no version
        "03000000c00700001011000022220000" + sticks,  // another version
        "03000000c00700001011000011010000,Tarvik RC adapter,leftx:a3,platform:Windows",
        "03000000c00700001011000011010000,Tarvik RC adapter,leftx:a3",
        "03000000c00700002222000011010000" + sticks,  // another product
        "050000000c0700001011000011010000" + sticks,  // another bus
        "not a mapping\n03000000c00700001011000011010000" + sticks,
        // Of two lines for the device, the mapping SDL uses:
        "03000000c00700001011000011010000,First,leftx:a3,platform:Linux\n"
        "03000000c00700001011000011010000,Second,leftx:a0,platform:Linux",
    };
    Bed bed;
    const tarvik::EventNodeReading reading = tarvik::ReadEventNode(Testbed::EventNode(0));
    for (const std::string& line : lines) {
        const core::SdlControllerView view = core::SdlGameControllerView(reading.identity, reading.capabilities, line);
        ProbeProcess probe({SDL_PROBE_BINARY}, Hints(false, line));
        const std::vector<std::string> seen = UntilReady(probe);
        ASSERT_EQ(seen.back(), "READY");
        EXPECT_EQ(seen.at(1).ends_with("gamecontroller=yes"), view.GameController()) << line;
        if (view.GameController()) {
            EXPECT_EQ(seen.at(2), "mapping 0 " + view.mapping);
        }
    }
}

// SDL's classic mode reads the js node, as older native games do: it gets what joydev's correction makes of a
// value. The correction joydev took at the plug holds a stick 2% off centre at 0; the one without a dead band
// hands it on.
TEST(SdlGame, AJsReaderSeesTheDeadBandBeforeTheFiltersComeOffAndNoneAfter) {
    Bed bed;
    ProbeProcess::Environment classic = Hints(false);
    classic["SDL_LINUX_JOYSTICK_CLASSIC"] = "1";
    const core::JsCorrection atPlug = core::JoydevConnectCorrection(bed.Game().Abs(kX));
    {
        ProbeProcess probe({SDL_PROBE_BINARY}, classic);
        const std::vector<std::string> lines = UntilReady(probe);
        ASSERT_EQ(lines.back(), "READY");
        EXPECT_NE(lines.at(1).find("path=/dev/input/js0|"), std::string::npos) << lines.at(1);
        Stick stick(bed.Game(), probe);
        bed.Game().Move(kX, 700);
        stick.UntilReported();
        EXPECT_EQ(stick.MoveAndRead(kX, 600)[0], core::JoydevCorrect(atPlug, 600));
        EXPECT_EQ(stick.MoveAndRead(kX, kSlightlyOff)[0], 0);
    }
    ASSERT_EQ(tarvik::TakeFiltersOff(bed.udev.get(), bed.hidraw).joystick.kind, tarvik::FilterOutcome::Kind::Done);
    ProbeProcess probe({SDL_PROBE_BINARY}, classic);
    ASSERT_EQ(UntilReady(probe).back(), "READY");
    Stick stick(bed.Game(), probe);
    bed.Game().Move(kX, 700);
    stick.UntilReported();
    const int value = stick.MoveAndRead(kX, kSlightlyOff)[0];
    EXPECT_NE(value, 0);
    EXPECT_EQ(value, core::JoydevCorrect(core::CorrectionWithoutDeadBand(0, 1023), kSlightlyOff));
}

}  // namespace
