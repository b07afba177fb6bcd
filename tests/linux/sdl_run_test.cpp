// Debian's real SDL 2 as the game under `tarvik-rc run`, against the game under no wrapper: the throttle of a
// gamepad-like adapter, the kernel's dead band under SDL's deadzone hint, and a js reader around a `set`.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "core/joydev_correction.h"
#include "core/sdl_joystick.h"
#include "linux/js_node.h"
#include "linux/unique_fd.h"
#include "probe_process.h"
#include "scratch.h"
#include "testbed.h"

namespace {

constexpr int kX = 0, kZ = 2, kRy = 4;

// A configuration saved, as the user has one: with nothing saved, run sends nothing and so takes nothing off.
struct Bed {
    explicit Bed(const GameNodes::Options& options = {}) {
        std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
        WriteFile(home.ConfigFile(), "# tarvik-rc configuration\n");
        testbed.AddHidraw({0, kAdapterDescriptor});
        testbed.AddInputDevice(0, options);
    }
    GameNodes& Game() { return testbed.Game(0); }

    ScratchConfigHome home;
    ScratchFolder runtime;
    EnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.Path()};
    Testbed testbed;
};

ProbeProcess::Environment Hints(bool deadzones) {
    return {{"SDL_LINUX_JOYSTICK_DEADZONES", deadzones ? std::optional<std::string>("1") : std::nullopt},
            {"SDL_GAMECONTROLLERCONFIG", std::nullopt},
            {"SDL_LINUX_JOYSTICK_CLASSIC", std::nullopt},
            {"SDL_JOYSTICK_DISABLE_UDEV", std::nullopt}};
}

std::vector<std::string> Bare() { return {SDL_PROBE_BINARY}; }
std::vector<std::string> UnderRun() { return {TARVIK_RC_BINARY, "run", "--", SDL_PROBE_BINARY}; }

// The probe's "controls 0 leftx=.. lefty=.. ..." line as element and value.
std::map<std::string, int> Controls(const std::string& line) {
    std::map<std::string, int> controls;
    std::istringstream fields(line);
    std::string field;
    while (fields >> field) {
        const std::size_t equals = field.find('=');
        if (equals != std::string::npos) controls[field.substr(0, equals)] = std::stoi(field.substr(equals + 1));
    }
    return controls;
}

// Moves one axis, then Ry to the end of its travel farther away: once SDL has reported that, it has taken the move
// before it.
std::vector<int> MoveAndRead(GameNodes& game, ProbeProcess& probe, int code, std::int32_t raw) {
    game.Move(code, raw);
    const core::AbsInfo ry = game.Abs(kRy);
    game.Move(kRy, ry.value - ry.minimum > ry.maximum - ry.value ? ry.minimum : ry.maximum);
    EXPECT_NE(probe.LineStarting("joy 0 axis 4 "), "<no line>") << "SDL reported no marker";
    return probe.Axes();
}

TEST(SdlUnderRun, AGamepadsThrottleReachesTheGameOverItsWholeTravelOnAStickAxis) {
    GameNodes::Options options;
    options.buttons = GameNodes::Buttons::Gamepad;
    enum class Start { Bare, UnderRun, UnderRunAsSdl };
    for (const Start start : {Start::Bare, Start::UnderRun, Start::UnderRunAsSdl}) {
        SCOPED_TRACE(static_cast<int>(start));
        Bed bed(options);
        if (start == Start::UnderRunAsSdl) {
            std::filesystem::create_directories(std::filesystem::path(bed.home.ConfigFile()).parent_path());
            WriteFile(bed.home.ConfigFile(), "# tarvik-rc configuration\ngame-controller = as-sdl\n");
        }
        ProbeProcess probe(start == Start::Bare ? Bare() : UnderRun(), Hints(false));
        const std::vector<std::string> lines = UntilReady(probe);
        ASSERT_EQ(lines.back(), "READY");
        std::map<int, std::map<std::string, int>> read;
        for (const std::int32_t raw : {0, 511, 1023}) {
            MoveAndRead(bed.Game(), probe, kZ, raw);
            read[raw] = Controls(probe.Controls());
        }
        if (start != Start::UnderRun) {
            // SDL's own mapping: the throttle is the left trigger, half pressed at the centre.
            EXPECT_EQ(read[0]["lefttrigger"], 0);
            EXPECT_GT(read[511]["lefttrigger"], 16000);
            EXPECT_EQ(read[1023]["lefttrigger"], 32767);
            continue;
        }
        // Mode 2: the throttle on the left stick's y, up reading up; no trigger moves with it.
        EXPECT_EQ(read[0]["lefty"], 32767);
        EXPECT_EQ(read[1023]["lefty"], -32768);
        EXPECT_LT(std::abs(read[511]["lefty"]), 100);
        for (const std::int32_t raw : {0, 511, 1023}) EXPECT_EQ(read[raw]["lefttrigger"], 0) << raw;
    }
}

// 2% of the travel off centre, inside the kernel's flat (63 of 511).
constexpr std::int32_t kSlightlyOff = 511 + 20;

TEST(SdlUnderRun, WithTheDeadzoneHintAStick2PercentOffCentreReadsNonZeroOnceRunTookTheFiltersOff) {
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "under run" : "bare");
        Bed bed;
        ProbeProcess probe(run ? UnderRun() : Bare(), Hints(true));
        const std::vector<std::string> lines = UntilReady(probe);
        ASSERT_EQ(lines.back(), "READY");
        // A plain joystick to SDL: run leaves its environment as it was.
        EXPECT_TRUE(lines.at(1).ends_with("gamecontroller=no")) << lines.at(1);
        const int value = MoveAndRead(bed.Game(), probe, kX, kSlightlyOff)[0];
        if (run) {
            EXPECT_NE(value, 0);
            EXPECT_EQ(value, core::SdlAxisValue(bed.Game().Abs(kX), kSlightlyOff, true));
        } else {
            EXPECT_EQ(value, 0);
        }
    }
}

// What a js reader gets for an X of `raw`: its state from the burst of its open, then what changed. Z to an end
// of its travel follows as a marker, since joydev hands on only changes.
int JsX(GameNodes& game, std::int32_t raw) {
    const tarvik::UniqueFd js(::open(Testbed::JsNode(0).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    EXPECT_TRUE(js);
    int x = -1, zEvents = 0, initial = 0;
    const auto take = [&] {
        for (const tarvik::JsEvent& event : tarvik::ReadJsEvents(js.Get()).events) {
            initial += (event.type & tarvik::JsEvent::kInit) != 0;
            if ((event.type & tarvik::JsEvent::kAxis) == 0) continue;
            if (event.number == kX) x = event.value;
            if (event.number == kZ && (event.type & tarvik::JsEvent::kInit) == 0) ++zEvents;
        }
    };
    for (int tries = 0; tries < 200 && initial < 13; ++tries, ::usleep(5'000)) take();
    EXPECT_EQ(initial, 13) << "8 buttons and 5 axes at the open";
    game.Move(kX, raw);
    game.Move(kZ, game.Abs(kZ).value > 511 ? 0 : 1023);
    for (int tries = 0; tries < 200 && zEvents == 0; ++tries, ::usleep(5'000)) take();
    EXPECT_EQ(zEvents, 1) << "the marker";
    return x;
}

TEST(SdlUnderRun, AJsReaderSeesTheDeadBandBeforeASetAndNoneAfter) {
    Bed bed;
    EXPECT_EQ(JsX(bed.Game(), kSlightlyOff), 0);
    ASSERT_EQ(RunTarvik({"set"}).exitCode, 0);
    const int after = JsX(bed.Game(), kSlightlyOff + 10);
    EXPECT_EQ(after, core::JoydevCorrect(core::CorrectionWithoutDeadBand(0, 1023), kSlightlyOff + 10));
    EXPECT_GT(after, 0);
}

}  // namespace
