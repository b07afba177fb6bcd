/*
 * Runs the inspect command against an adapter set up in a Testbed and checks its JSON, its text
 * and its watch output. The Adapter fixture fixes environment and configuration first, then adds
 * the nodes; MoveZ feeds the same raw value to the hidraw side and the input side, so that the
 * layers can be compared. Expected js and sdl numbers come from the core functions, which means
 * these tests check how the layers are put together and printed, not the arithmetic itself. Output
 * is matched as exact text, so key order and spacing in the JSON count.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "core/joydev_correction.h"
#include "core/sdl_joystick.h"
#include "input_reports.h"
#include "linux/unique_fd.h"
#include "scratch.h"
#include "testbed.h"

namespace {

// The command's environment as a test controls it: no SDL or Proton variable of the machine's.
struct Environment {
    // All three are unset because each can change the output under test: SDL takes mappings from
    // the first and a dead zone setting from the second, and the third decides the Proton route.
    EnvironmentVariable config{"SDL_GAMECONTROLLERCONFIG", std::nullopt};
    EnvironmentVariable deadzones{"SDL_LINUX_JOYSTICK_DEADZONES", std::nullopt};
    EnvironmentVariable proton{"PROTON_ENABLE_HIDRAW", std::nullopt};
};

// Environment and home are declared ahead of the testbed, so they are in place before any device
// exists and are undone after it has gone.
struct Adapter {
    explicit Adapter(const GameNodes::Options& options = {}) {
        hidraw = bed.AddHidraw({0, kAdapterDescriptor});
        bed.AddInputDevice(0, options);
        // A plain descriptor that this struct only borrows: it has no destructor that closes it.
        node = bed.NodeFd(0);
    }
    // The radio moves Z to `raw`: the adapter's report, then the input core's event.
    void MoveZ(int raw) {
        const std::string report = InputReport(511, 511, raw, 511, 511, 0);
        // A failed ASSERT returns from MoveZ only, skipping the move below, and the calling test
        // goes on. It also requires this function to return void.
        ASSERT_EQ(::write(node, report.data(), report.size()), static_cast<ssize_t>(report.size()));
        bed.Game(0).Move(2, raw);
    }
    Environment environment;
    ScratchConfigHome home;
    Testbed bed;
    std::string hidraw;
    int node = -1;
};

// Builds the object the JSON must contain for Z, byte for byte. Without an element, as for a plain
// joystick, sdl_element is the bare word null; otherwise it is a quoted string, inserted without
// escaping.
std::string ZAxis(int hid, int fuzz, int flat, int evdev, int js, int sdl, const char* element = nullptr) {
    std::ostringstream axis;
    axis << "{\"axis\": \"Z\", \"function\": null, \"hid\": " << hid
         << ", \"min\": 0, \"max\": 1023, \"fuzz\": " << fuzz << ", \"flat\": " << flat << ", \"evdev\": " << evdev
         << ", \"js\": " << js << ", \"sdl\": " << sdl << ", \"sdl_element\": ";
    if (element) {
        axis << '"' << element << "\"}";
    } else {
        axis << "null}";
    }
    return axis.str();
}

// Collects the warning ids in order of appearance, joined by spaces: two objects with the ids
// deadband and smoothing give "deadband smoothing", and no warnings give an empty string.
std::string Ids(const std::string& json) {
    std::string ids;
    for (std::size_t at = json.find("{\"id\": \""); at != std::string::npos; at = json.find("{\"id\": \"", at + 1)) {
        // The searched prefix is eight characters long, from the brace to the quote that opens the
        // value.
        const std::size_t start = at + 8;
        if (!ids.empty()) ids += ' ';
        ids += json.substr(start, json.find('"', start) - start);
    }
    return ids;
}

// Z as the kernel sets it up at the plug, moved to 700. It lies 126 above 574, the upper edge of
// the dead band, so the js value is well off zero.
const core::AbsInfo kHidInput{.value = 700, .minimum = 0, .maximum = 1023, .fuzz = 3, .flat = 63};

TEST(InspectCommand, ShowsEachLayerWithItsWarningsAndNoFilterOnceASendTookThemOff) {
    Adapter adapter;
    adapter.MoveZ(700);
    CommandResult result = RunTarvik({"inspect", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const int before = core::JoydevCorrect(core::JoydevConnectCorrection(kHidInput), 700);
    EXPECT_NE(result.out.find(ZAxis(700, 3, 63, 700, before, core::SdlAxisValue(kHidInput, 700, false))),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("{\"hidraw\": \"/dev/hidraw0\", \"event\": \"/dev/input/event0\", "
                              "\"joystick\": \"/dev/input/js0\", \"axes\": [{\"axis\": \"X\""),
              std::string::npos);
    EXPECT_NE(result.out.find("\"sdl\": {\"game_controller\": false, \"mapping\": null, \"run_mapping\": null}, "
                              "\"proton\": {\"route\": \"sdl\", \"hidraw_access\": true}"),
              std::string::npos);
    EXPECT_EQ(Ids(result.out), "deadband smoothing proton-sdl");
    EXPECT_EQ(result.out.back(), '\n');

    // The apply run takes the filters off as well as sending. The three reports read back next
    // show that the send really reached the adapter.
    ASSERT_EQ(RunTarvik({"apply"}).exitCode, 0);
    ASSERT_EQ(ReadArrived(adapter.node, 3).size(), 3u);
    result = RunTarvik({"inspect", "--json"});
    const int after = core::JoydevCorrect(core::CorrectionWithoutDeadBand(0, 1023), 700);
    // Fuzz and flat are 0 now and js follows the new correction, while sdl is expected unchanged:
    // it is still computed from kHidInput with its flat of 63.
    EXPECT_NE(result.out.find(ZAxis(700, 0, 0, 700, after, core::SdlAxisValue(kHidInput, 700, false))),
              std::string::npos)
        << result.out;
    EXPECT_EQ(Ids(result.out), "proton-sdl");

    // Declared after the fixture, so it overrides the unset variable there and is undone first.
    // The pair is the adapter's vendor and product id.
    EnvironmentVariable proton("PROTON_ENABLE_HIDRAW", "0x07c0/0x1110");
    result = RunTarvik({"inspect", "--json"});
    EXPECT_NE(result.out.find("\"proton\": {\"route\": \"hidraw\""), std::string::npos);
    // Nothing is left to warn about: the filters are still off from the apply run, and the hidraw
    // route removes proton-sdl.
    EXPECT_EQ(Ids(result.out), "");
}

TEST(InspectCommand, AGamepadIsSdlsGameControllerWithTheThrottleAsATriggerAndRunsMappingBeside) {
    GameNodes::Options options;
    options.buttons = GameNodes::Buttons::Gamepad;
    Adapter adapter(options);
    adapter.MoveZ(700);
    // SDL's own mapping puts Z (a2) on the left trigger. The mapping for a run makes it a stick
    // axis instead; the tilde in a2~ is SDL's sign for an inverted axis.
    const std::string automatic =
        "0300f12cc00700001011000011010000,Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
        "lefttrigger:a2,crc:2cf1,platform:Linux";
    const std::string sticks =
        "03000000c00700001011000011010000,Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a3,lefty:a2~,rightx:a0,"
        "righty:a1~,platform:Linux";
    CommandResult result = RunTarvik({"inspect", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const int js = core::JoydevCorrect(core::JoydevConnectCorrection(kHidInput), 700);
    // A trigger value is derived in two steps, first as an axis and then through SdlTriggerValue,
    // so it differs from the sdl number a plain joystick shows for the same 700.
    EXPECT_NE(result.out.find(ZAxis(700, 3, 63, 700, js,
                                    core::SdlTriggerValue(core::SdlAxisValue(kHidInput, 700, false)), "lefttrigger")),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\"sdl\": {\"game_controller\": true, \"mapping\": \"" + automatic +
                              "\", \"run_mapping\": \"" + sticks + "\"}"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(Ids(result.out), "deadband smoothing game-controller proton-sdl");

    result = RunTarvik({"inspect"});
    EXPECT_NE(result.out.find("SDL: a game controller, by its own mapping: " + automatic + "\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("tarvik-rc run gives the game: " + sticks + "\n"), std::string::npos);
    EXPECT_NE(result.out.find("game-controller: SDL takes the adapter for a game controller"), std::string::npos);

    // The directory has to exist before the file can be created in it.
    std::filesystem::create_directories(std::filesystem::path(adapter.home.ConfigFile()).parent_path());
    // Each run is a fresh start of the command, so the setting counts from the next one on. With
    // as-sdl the run gives the game no mapping of its own.
    WriteFile(adapter.home.ConfigFile(), "# tarvik-rc configuration\ngame-controller = as-sdl\n");
    result = RunTarvik({"inspect", "--json"});
    EXPECT_NE(result.out.find("\"run_mapping\": null"), std::string::npos) << result.out;
}

TEST(InspectCommand, WithoutAnAdapterPrintsNoneAndExitsAsForNoAdapter) {
    const Environment environment;
    const ScratchConfigHome home;
    Testbed bed;
    const CommandResult json = RunTarvik({"inspect", "--json"});
    EXPECT_EQ(json.exitCode, 3);
    // Standard output stays a complete JSON document even without an adapter, and the message goes
    // to standard error, so a script can parse the one without filtering out the other.
    EXPECT_EQ(json.out, "{\"adapters\": []}\n");
    EXPECT_EQ(json.err, "tarvik-rc: no adapter attached\n");
    const CommandResult text = RunTarvik({"inspect"});
    EXPECT_EQ(text.exitCode, 3);
    EXPECT_EQ(text.out, "");
}

TEST(InspectCommand, BadAnswersOfTheNodesAreSaidInTheJsonAndInWords) {
    // Each problem is one sentence that must appear in both forms of the output. The exit code
    // stays 0, because inspect did its work by reporting it.
    const struct {
        const char* name;
        std::function<void(GameNodes::Options&)> change;
        std::string problem;
    } cases[] = {
        {"fewer axes",
         [](auto& o) {
             // Rx and Ry are both missing; only the sentence for Rx is looked for.
             o.absCodes = {0, 1, 2};
         },
         "/dev/input/event0 has no Rx axis"},
        {"other codes",
         [](auto& o) {
             o.absCodes = {0, 1, 6, 3, 4};
         },
         "/dev/input/event0 also has the axes 0x06, which the adapter does not report"},
        {"min = max",
         [](auto& o) {
             o.ranges = {{2, {500, 500}}};
         },
         "Z: minimum and maximum are both 500, so no movement on it reaches a game"},
        {"an answer of another size", [](auto& o) { o.oddAbsAnswer = true; },
         "X: /dev/input/event0 answered EVIOCGABS otherwise than evdev does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameNodes::Options options;
        c.change(options);
        Adapter adapter(options);
        const CommandResult json = RunTarvik({"inspect", "--json"});
        EXPECT_EQ(json.exitCode, 0) << json.err;
        // The quotes on both sides make this match a whole JSON string, not a part of a longer
        // one. The text check does the same with the leading mark and the newline.
        EXPECT_NE(json.out.find("\"" + c.problem + "\""), std::string::npos) << json.out;
        const CommandResult text = RunTarvik({"inspect"});
        EXPECT_EQ(text.exitCode, 0) << text.err;
        EXPECT_NE(text.out.find("! " + c.problem + "\n"), std::string::npos) << text.out;
    }
}

TEST(InspectCommand, ADeviceNameWithQuotesAndBackslashesStaysInItsJsonString) {
    GameNodes::Options options;
    // The gamepad variant is needed because the device name is printed inside the SDL mapping,
    // which is null for a plain joystick.
    options.buttons = GameNodes::Buttons::Gamepad;
    options.name = "RC \"Pro\" \\ 2";
    Adapter adapter(options);
    const CommandResult result = RunTarvik({"inspect", "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // In the JSON each quote and each backslash of the name gains one backslash. The commas and
    // a:b0 around it show that the mapping string runs on past the name.
    EXPECT_NE(result.out.find(",RC \\\"Pro\\\" \\\\ 2,a:b0,"), std::string::npos) << result.out;
}

TEST(InspectCommand, ADeviceNameWithControlCharactersOrBrokenUtf8ReachesNeitherTheTerminalNorTheJsonRaw) {
    GameNodes::Options options;
    options.buttons = GameNodes::Buttons::Gamepad;
    options.name = "RC\x1b]2;owned\x07 \xff\xc3 \xc3\xa9";  // a terminal's title command, bytes of no UTF-8
    Adapter adapter(options);

    const CommandResult text = RunTarvik({"inspect"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\x07'), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\xff'), std::string::npos) << text.out;
    // One question mark replaces each bad byte: the escape, the bell, 0xff, and the 0xc3 that a
    // space follows where a continuation byte is due. The same 0xc3 followed by 0xa9 is a valid
    // character and stays.
    EXPECT_NE(text.out.find(",RC?]2;owned? ?? \xc3\xa9,a:b0,"), std::string::npos) << text.out;

    const CommandResult json = RunTarvik({"inspect", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find(",RC\\u001b]2;owned\\u0007 \\ufffd\\ufffd \xc3\xa9,a:b0,"), std::string::npos) << json.out;
}

TEST(InspectCommand, ASerialNumberWithAnEscapeReachesTheTerminalAsAQuestionMark) {
    Environment environment;
    ScratchConfigHome home;
    Testbed bed;
    // Here the hostile text comes from the USB serial number, which reaches the output on another
    // way than the device name.
    bed.AddHidraw({0, kAdapterDescriptor, 0x1110, "A1\x1b[2J"});
    bed.AddInputDevice(0);
    RunningTarvik watch({"inspect", "--watch"});
    EXPECT_EQ(watch.NextLine(), "showing /dev/hidraw0  usb 1-0  serial A1?[2J");
    // Watch runs until it is told to stop, so the test ends it and waits for it while the testbed
    // still exists.
    watch.Signal(SIGTERM);
    watch.Wait();
}

TEST(InspectCommand, AJsNodeWithoutACorrectionIsSaidSo) {
    Adapter adapter;
    {
        // Another program hands raw values through, as a calibration tool may leave it.
        const tarvik::UniqueFd js(::open(Testbed::JsNode(0).c_str(), O_RDWR));
        ASSERT_TRUE(js);
        // Zeroed entries have type JS_CORR_NONE. The ioctl takes one entry per axis, hence five,
        // and the correction stays with the device after this descriptor closes.
        js_corr none[5] = {};
        ASSERT_EQ(::ioctl(js.Get(), JSIOCSCORR, none), 0);
    }
    const CommandResult result = RunTarvik({"inspect"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("! /dev/input/js0 has no correction: js readers get the raw values, not -32767..32767\n"),
              std::string::npos)
        << result.out;
}

// The next line that holds `part`, or "<no line>". Piped, each change of the nodes prints the layers whole, and
// an input device goes away node by node: a few screens of lines may come first.
std::string LineWith(RunningTarvik& command, const std::string& part) {
    // The limit keeps a command that never stops printing from hanging the test. Lines read on the
    // way are gone, so a caller must look for lines in the order they are printed.
    for (int i = 0; i < 400; ++i) {
        const std::string line = command.NextLine();
        if (line.find(part) != std::string::npos || line == "<no line>") return line;
    }
    return "<no line>";
}

TEST(InspectCommand, WatchPrintsALinePerChangeAndFollowsUnplugAndReplug) {
    Adapter adapter;
    RunningTarvik watch({"inspect", "--watch"});
    EXPECT_EQ(watch.NextLine(), "showing /dev/hidraw0  usb 1-0");
    EXPECT_EQ(watch.NextLine(), "/dev/hidraw0  event /dev/input/event0  js /dev/input/js0");
    adapter.MoveZ(700);
    // The hid and evdev values come from two nodes and may be noticed one after the other. Waiting
    // for both at 700 skips a line that shows only one of them moved.
    EXPECT_EQ(LineWith(watch, "hid 700, evdev 700"),
              "/dev/hidraw0 Z: hid 700, evdev 700, js " +
                  std::to_string(core::JoydevCorrect(core::JoydevConnectCorrection(kHidInput), 700)) + ", sdl " +
                  std::to_string(core::SdlAxisValue(kHidInput, 700, false)));

    // The input device goes first and the hidraw node after it, so the command may run into
    // failing reads before it hears of the unplug.
    adapter.bed.RemoveInputDevice(0);
    adapter.bed.Unplug(adapter.hidraw);
    // Whichever the command learns first, the failed read of the node or udev's remove, is the line it prints.
    const std::string gone = LineWith(watch, "; waiting for the adapter");
    EXPECT_TRUE(gone == "/dev/hidraw0 unplugged; waiting for the adapter" ||
                gone == "/dev/hidraw0 is gone; waiting for the adapter")
        << gone;
    // The replugged adapter comes back at index 1, so the command has to find a new node and not
    // reopen the old path. The uevent is what announces it.
    adapter.bed.Uevent(adapter.bed.AddHidraw({1, kAdapterDescriptor}), "add");
    EXPECT_EQ(LineWith(watch, "showing"), "showing /dev/hidraw1  usb 1-1");
    // No input device was added this time, so both nodes are none; the adapter is shown all the
    // same.
    EXPECT_EQ(watch.NextLine(), "/dev/hidraw1  event none  js none");
    watch.Signal(SIGTERM);
    watch.Wait();
}

}  // namespace
