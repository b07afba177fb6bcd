#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/movement_detector.h"
#include "core/options_text.h"
#include "core/saved_config.h"
#include "adapter_descriptors.h"
#include "command_process.h"
#include "core/joydev_correction.h"
#include "fake_stick_adapter.h"
#include "scratch.h"
#include "testbed.h"

namespace {

using core::AdapterReading;

constexpr AdapterReading kPairLastAxis{core::SwapOrder::SinglesThenPair, core::InvertSide::OutputAxis};
constexpr AdapterReading kPairFirstAxis{core::SwapOrder::PairThenSingles, core::InvertSide::OutputAxis};

// Invert x, buttons from channel 7: 00 01 07.
const std::string kSavedBefore =
    "# tarvik-rc configuration\ninvert = x\nswap =\nbuttons-from = 7\nsend-on-plug = yes\nadapter-reading =\n";

void SaveBefore(const ScratchConfigHome& home) {
    std::filesystem::create_directories(std::filesystem::path(home.ConfigFile()).parent_path());
    WriteFile(home.ConfigFile(), kSavedBefore);
}

struct SetupRun {
    std::vector<std::string> lines;  // standard output and error
    std::vector<std::string> received;
    int exitCode;

    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

const std::string kSwitchesPrompt = "flip the switches you want as buttons, or type s and Enter to skip";
const std::string kLookingForSwitches =
    ": buttons from channel 6, so that a switch on any of the channels 5 to 12 shows";

// What the user does when asked for the switches: flips those on these channels from one end to the other
// and back, waits for the line that starts with `answerAfter`, then answers.
struct AtSwitches {
    enum class Answer { Enter, Skip, EndOfInput };
    Answer answer = Answer::Enter;
    std::vector<int> flip;
    std::string answerAfter;
};

void Answer(RunningTarvik& setup, AtSwitches::Answer answer) {
    switch (answer) {
        case AtSwitches::Answer::Enter:
            return setup.Type("\n");
        case AtSwitches::Answer::Skip:
            return setup.Type("s\n");
        case AtSwitches::Answer::EndOfInput:
            return setup.EndInput();
    }
}

// Each switch rests long enough at each end to count as resting there.
void Flip(FakeStickAdapter& adapter, const std::vector<int>& channels) {
    for (const double position : {1.0, -1.0, 1.0}) {
        for (const int channel : channels) adapter.SetSwitch(channel, position);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
}

// What the user does besides what each prompt asks.
struct User {
    std::vector<std::string> options{};  // after "setup"
    AtSwitches atSwitches{};
    std::string interruptAt{};  // once this is shown, `signal` ends the command
    int signal = SIGINT;
    std::string idleAt{};  // once this is shown, the sticks stay where they are
    Streams streams = Streams::OutputAndErrors;
    std::string fullAt{};  // once this is shown, every write to the node fails
    // How long a stick stays held after the next prompt is shown, as people hold it until they have read it.
    std::chrono::milliseconds letGo{0};
    // The options the adapter holds when the setup starts; without them, those saved, as sent at the plug.
    std::optional<core::AdapterOptions> adapterHolds{};
};

// Longer than the command waits for a stick before it gives up.
constexpr std::chrono::milliseconds kPastTheTimeOut = core::kMovementTimeout + std::chrono::seconds(10);

// Runs `tarvik-rc setup` against the fake adapter, doing what each prompt asks, until the command ends.
SetupRun RunSetup(Testbed& bed, FakeRadio radio, AdapterReading reading, const User& user = {},
                  FakeStickAdapter::Reports reports = FakeStickAdapter::Reports::Every20Ms) {
    FakeStickAdapter adapter(bed.NodeFd(0), std::move(radio), reading, reports);
    adapter.Configured(user.adapterHolds.value_or(core::ParseSavedConfig(kSavedBefore).config.options));
    std::vector<std::string> arguments = {"setup"};
    arguments.insert(arguments.end(), user.options.begin(), user.options.end());
    RunningTarvik setup(arguments, user.streams);
    SetupRun run;
    const std::vector<std::string> moves = {"roll right", "pitch forward (nose down)", "throttle up", "yaw right"};
    const AtSwitches& atSwitches = user.atSwitches;
    bool waiting = false;  // for the line to answer after
    bool idle = false;
    for (std::string line = setup.NextLine(); line != "<no line>";
         line = idle ? setup.NextLine(kPastTheTimeOut) : setup.NextLine()) {
        run.lines.push_back(line);
        if (line == user.interruptAt) {
            setup.Signal(user.signal);
            continue;
        }
        if (line == user.idleAt) {
            idle = true;
            continue;
        }
        if (line == user.fullAt) bed.RedirectNode(0, "/dev/full");
        if (line == kSwitchesPrompt) {
            waiting = !atSwitches.flip.empty();
            if (waiting) Flip(adapter, atSwitches.flip);
            if (!waiting) Answer(setup, atSwitches.answer);
        }
        if (waiting && line.rfind(atSwitches.answerAfter, 0) == 0) {
            waiting = false;
            Answer(setup, atSwitches.answer);
        }
        const std::string prompt = line.rfind("check: ", 0) == 0 ? line.substr(7) : line;
        if (prompt == "centre the sticks, throttle down") {
            std::this_thread::sleep_for(user.letGo);
            adapter.Rest();
        }
        for (std::size_t f = 0; f < moves.size(); ++f) {
            if (prompt == moves[f]) adapter.Move(f);
        }
    }
    run.exitCode = setup.Wait();
    // The fake takes what was written on its next round.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    run.received = adapter.Received();
    return run;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

TEST(SetupCommand, ReachesTheRightBytesFromAetrAertAndTreaRadios) {
    const struct {
        const char* name;
        const char* order;
        std::array<int, 4> direction;
        AdapterReading reading;
        std::vector<std::string> options;
        std::string sent;  // the solved configuration
        std::string summary;
    } cases[] = {
        {"AETR", "AETR", {1, 1, 1, 1}, kPairLastAxis, {}, "00 00 07", "no swaps, no inversions"},
        {"AERT, pitch reversed", "AERT", {1, -1, 1, 1}, kPairLastAxis, {}, "00 42 07", "swap 3-4, invert y"},
        {"TREA", "TREA", {1, 1, 1, 1}, kPairLastAxis, {}, "00 C0 07", "swap 3-4, swap 12-34"},
        {"TREA, yaw reversed", "TREA", {1, 1, 1, -1}, kPairLastAxis, {}, "00 C8 07", "swap 3-4, swap 12-34, invert rx"},
        // As a flight stick reports: the same bytes as for rc but for the pitch inversion.
        {"AETR, as a joystick", "AETR", {1, 1, 1, 1}, kPairLastAxis, {"--target", "joystick"}, "00 02 07", "invert y"},
        {"AERT, pitch reversed, as a joystick", "AERT", {1, -1, 1, 1}, kPairLastAxis, {"--target", "joystick"},
         "00 40 07", "swap 3-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        ScratchConfigHome home;
        SaveBefore(home);
        const SetupRun run = RunSetup(bed, {c.order, c.direction, {}}, c.reading, {.options = c.options});
        EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
        // Then the solved options with buttons from channel 6 while the switches are watched, and, Enter
        // skipping them, with the first button channel saved.
        const std::string looking = c.sent.substr(0, 6) + "06";
        EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", c.sent, looking, c.sent})) << Joined(run.lines);
        EXPECT_EQ(run.Count("sent " + looking + kLookingForSwitches), 1);
        EXPECT_EQ(run.Count(kSwitchesPrompt), 1);
        EXPECT_EQ(run.lines.front(), "sent 00 00 07: no swaps, no inversions");
        ASSERT_GE(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[run.lines.size() - 2], "wrote " + c.sent + " to /dev/hidraw0: " + c.summary);
        EXPECT_EQ(run.lines.back(), "saved to " + home.ConfigFile());
        EXPECT_EQ(run.Count("check: roll right"), 1);
        const core::ParsedConfig saved = core::ParseSavedConfig(ReadFile(home.ConfigFile()));
        EXPECT_EQ(saved.problem, "");
        EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(saved.config.options)), c.sent);
        EXPECT_EQ(saved.config.reading, kPairLastAxis);
    }
}

TEST(SetupCommand, ChecksASecondTimeOnlyWhenTheAdapterReadsTheOptionsOtherwise) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    const FakeRadio trea{"TREA", {1, 1, 1, 1}, {}};

    const SetupRun first = RunSetup(bed, trea, kPairFirstAxis);
    EXPECT_EQ(first.exitCode, 0) << Joined(first.lines);
    EXPECT_EQ(first.received, (std::vector<std::string>{"00 00 07", "00 C0 07", "00 A0 07", "00 A0 06", "00 A0 07"}))
        << Joined(first.lines);
    EXPECT_EQ(first.Count("check: roll right"), 2);
    EXPECT_EQ(first.Count("the check shows that the adapter reads the options otherwise; solved again"), 1);
    EXPECT_EQ(first.Count("wrote 00 A0 07 to /dev/hidraw0: swap 1-2, swap 12-34"), 1);
    EXPECT_EQ(core::ParseSavedConfig(ReadFile(home.ConfigFile())).config.reading, kPairFirstAxis);

    // The reading saved, the next setup is right at once.
    const SetupRun again = RunSetup(bed, trea, kPairFirstAxis);
    EXPECT_EQ(again.exitCode, 0) << Joined(again.lines);
    EXPECT_EQ(again.received, (std::vector<std::string>{"00 00 07", "00 A0 07", "00 A0 06", "00 A0 07"}))
        << Joined(again.lines);
    EXPECT_EQ(again.Count("check: roll right"), 1);
}

// A person holds each stick until after the next prompt, and the adapter reports only on change: the
// check still passes, and each hold counts on the clock.
TEST(SetupCommand, FinishesWithAPersonWhoHoldsEachStickPastTheNextPrompt) {
    using Reports = FakeStickAdapter::Reports;
    const struct {
        const char* name;
        const char* order;
        std::array<int, 4> direction;
        AdapterReading reading;
        std::chrono::milliseconds letGo;
        Reports reports;
        std::vector<std::string> received;
        int checks;
    } cases[] = {
        {"TREA read pair first, held 1.5 s, reports on change", "TREA", {1, 1, 1, 1}, kPairFirstAxis,
         std::chrono::milliseconds(1500), Reports::OnChange,
         {"00 00 07", "00 C0 07", "00 A0 07", "00 A0 06", "00 A0 07"}, 2},
        {"AERT with pitch reversed, held 1 s", "AERT", {1, -1, 1, 1}, kPairLastAxis,
         std::chrono::milliseconds(1000), Reports::Every20Ms, {"00 00 07", "00 42 07", "00 42 06", "00 42 07"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        ScratchConfigHome home;
        SaveBefore(home);
        const SetupRun run = RunSetup(bed, {c.order, c.direction, {}}, c.reading, {.letGo = c.letGo}, c.reports);
        EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
        EXPECT_EQ(run.received, c.received) << Joined(run.lines);
        EXPECT_EQ(run.Count("check: roll right"), c.checks) << Joined(run.lines);
        EXPECT_EQ(run.Count("more than one axis moved: try again"), 0) << Joined(run.lines);
        EXPECT_EQ(run.lines.back(), "saved to " + home.ConfigFile());
    }
}

// An adapter that reports only on change and holds the neutral options already (a setup before was killed) sends
// nothing when the setup sends them, nor while the sticks rest: the rest is what it holds, asked of it.
TEST(SetupCommand, TakesTheRestFromAnAdapterThatSendsNothingWhileTheSticksRest) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    core::AdapterOptions neutral;
    neutral.firstButtonChannel = 7;
    const SetupRun run = RunSetup(bed, {"AETR", {1, 1, 1, 1}, {}}, kPairLastAxis, {.adapterHolds = neutral},
                                  FakeStickAdapter::Reports::OnChange);
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", "00 00 07", "00 00 06", "00 00 07"}))
        << Joined(run.lines);
    EXPECT_EQ(run.lines.back(), "saved to " + home.ConfigFile());
}

TEST(SetupCommand, RefusesTaerAndSendsTheSavedConfigurationBack) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    const SetupRun run = RunSetup(bed, {"TAER", {1, 1, 1, 1}, {}}, kPairLastAxis);
    EXPECT_EQ(run.exitCode, 8) << Joined(run.lines);
    EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", "00 01 07"}));
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[run.lines.size() - 2],
              "tarvik-rc: the radio sends its first four channels in the order TAER, which the adapter cannot bring "
              "to AETR: set the channel order (channel map) to AETR in the radio's system menu and run tarvik-rc "
              "setup again.");
    EXPECT_EQ(run.lines.back(), "tarvik-rc: sent back the configuration saved before: 00 01 07");
    EXPECT_EQ(run.Count("check: roll right"), 0);
    EXPECT_EQ(ReadFile(home.ConfigFile()), kSavedBefore);
}

TEST(SetupCommand, CtrlCSendsTheSavedConfigurationBack) {
    const struct {
        std::string at;
        int signal;
        int exitCode;
    } cases[] = {
        {"pitch forward (nose down)", SIGINT, 130},
        {"check: throttle up", SIGINT, 130},
        {"yaw right", SIGTERM, 143},  // as when the session ends
        {"roll right", SIGHUP, 129},  // as when the terminal is closed
        {"check: throttle up", SIGQUIT, 131},  // Ctrl-\ at the terminal
        {kSwitchesPrompt, SIGINT, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        ScratchConfigHome home;
        SaveBefore(home);
        const SetupRun run = RunSetup(bed, {"AERT", {1, 1, 1, 1}, {}}, kPairLastAxis, {.interruptAt = c.at, .signal = c.signal});
        EXPECT_EQ(run.exitCode, c.exitCode) << Joined(run.lines);
        ASSERT_FALSE(run.received.empty());
        EXPECT_EQ(run.received.front(), "00 00 07");
        EXPECT_EQ(run.received.back(), "00 01 07");
        EXPECT_EQ(run.lines.back(), "tarvik-rc: interrupted; sent back the configuration saved before: 00 01 07");
        EXPECT_EQ(ReadFile(home.ConfigFile()), kSavedBefore);
    }
}

// In a terminal window the movement's line carries a bar redrawn in place, without a line end; the line that
// says what the interruption did, on stderr, comes after that line has ended, not at the bar's end.
TEST(SetupCommand, OnATerminalTheInterruptionIsSaidOnALineOfItsOwn) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    FakeStickAdapter adapter(bed.NodeFd(0), {"AERT", {1, 1, 1, 1}, {}}, kPairLastAxis);
    adapter.Configured(core::ParseSavedConfig(kSavedBefore).config.options);
    adapter.Rest();  // the sticks let go before the start
    RunningTarvik setup({"setup"}, Streams::Terminal);
    ASSERT_TRUE(setup.WaitFor("roll right  [")) << setup.Unread();
    setup.Signal(SIGINT);
    const std::string last = "tarvik-rc: interrupted; sent back the configuration saved before: 00 01 07\r\n";
    ASSERT_TRUE(setup.WaitFor(last)) << setup.Unread();
    EXPECT_EQ(setup.Wait(), 130);
    const std::string& screen = setup.Unread();
    const std::size_t at = screen.find(last);
    ASSERT_GE(at, 3u);
    EXPECT_EQ(screen.substr(at - 3, 3), "]\r\n") << screen;
}

// `tarvik-rc setup | head -0`, or a pager quit: the setup goes on, its lines on stderr, and still ends as it
// should, set and saved or restored.
TEST(SetupCommand, GoesOnOnStandardErrorOnceItsOutputIsGone) {
    const struct {
        const char* name;
        std::string interruptAt;
        int exitCode;
        std::string last;      // how the last line starts
        std::string received;  // last
    } cases[] = {
        {"to the end", {}, 0, "saved to ", "00 42 07"},
        {"Ctrl-C", "yaw right", 130, "tarvik-rc: interrupted; sent back the configuration saved before: 00 01 07",
         "00 01 07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        ScratchConfigHome home;
        SaveBefore(home);
        const SetupRun run = RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis,
                                      {.interruptAt = c.interruptAt, .streams = Streams::ErrorsWithOutputClosed});
        EXPECT_EQ(run.exitCode, c.exitCode) << Joined(run.lines);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.front(), "sent 00 00 07: no swaps, no inversions");
        EXPECT_EQ(run.lines.back().rfind(c.last, 0), 0u) << Joined(run.lines);
        ASSERT_FALSE(run.received.empty());
        EXPECT_EQ(run.received.back(), c.received);
    }
}

// A signal once the last write has gone out: the outcome stands, and the exit code and the file agree with
// the last line. Never "saved to" and then a signal's exit.
TEST(SetupCommand, ASignalDuringTheFinalWriteOrSaveEndsWithOneOutcome) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        ScratchConfigHome home;
        SaveBefore(home);
        const SetupRun run =
            RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis,
                     {.interruptAt = "wrote 00 42 07 to /dev/hidraw0: swap 3-4, invert y", .signal = signal});
        ASSERT_FALSE(run.lines.empty());
        const std::string saved = ReadFile(home.ConfigFile());
        if (run.lines.back() == "saved to " + home.ConfigFile()) {
            EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
            EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(core::ParseSavedConfig(saved).config.options)),
                      "00 42 07");
        } else {
            EXPECT_EQ(run.exitCode, 128 + signal) << Joined(run.lines);
            EXPECT_EQ(run.lines.back(), "tarvik-rc: interrupted; sent back the configuration saved before: 00 01 07");
            EXPECT_EQ(saved, kSavedBefore);
        }
    }
}

// The setup's own rule for a write that fails: the configuration saved before is tried once, and the
// command says that it could not be sent back either.
TEST(SetupCommand, AWriteThatFailsTriesTheSavedConfigurationOnceAndSaysSo) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    const SetupRun run = RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis, {.fullAt = "yaw right"});
    EXPECT_EQ(run.exitCode, 6) << Joined(run.lines);
    EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07"}));
    ASSERT_GE(run.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(run.lines.end() - 3, run.lines.end()),
              (std::vector<std::string>{
                  "tarvik-rc: writing 00 42 07 to /dev/hidraw0 failed: No space left on device",
                  "tarvik-rc: writing 00 01 07 to /dev/hidraw0 failed: No space left on device",
                  "tarvik-rc: the configuration saved before (00 01 07) could not be sent back either"}))
        << Joined(run.lines);
    EXPECT_EQ(ReadFile(home.ConfigFile()), kSavedBefore);
}

// Waits the command's real 30 s: it keeps its own clock.
TEST(SetupCommand, ATimeOutSendsTheSavedConfigurationBack) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    const SetupRun run = RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis, {.idleAt = "check: yaw right"});
    EXPECT_EQ(run.exitCode, 9) << Joined(run.lines);
    EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", "00 42 07", "00 01 07"})) << Joined(run.lines);
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[run.lines.size() - 2], "check: yaw right");
    EXPECT_EQ(run.lines.back(), "tarvik-rc: no movement within 30 s; sent back the configuration saved before: 00 01 07");
    EXPECT_EQ(ReadFile(home.ConfigFile()), kSavedBefore);
}

// A stick never let go: while the rest prompt waits, the command names its channel, and at the time-out it says
// that the sticks did not settle, not that nothing moved. Waits the command's real 30 s.
TEST(SetupCommand, AStickThatNeverRestsIsNamedAndTheTimeOutSaysSo) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    // Yaw is still held out when the check asks for the sticks at rest; with swap 3-4 it is on channel 4.
    const SetupRun run = RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis,
                                  {.idleAt = "check: centre the sticks, throttle down"});
    EXPECT_EQ(run.exitCode, 9) << Joined(run.lines);
    EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", "00 42 07", "00 01 07"})) << Joined(run.lines);
    EXPECT_EQ(run.Count("channel 4 is not at rest"), 1) << Joined(run.lines);
    EXPECT_EQ(
        run.lines.back(),
        "tarvik-rc: the sticks did not settle at the centre: let go of them (channel 4 is not at rest); sent back "
        "the configuration saved before: 00 01 07");
    EXPECT_EQ(ReadFile(home.ConfigFile()), kSavedBefore);
}

TEST(SetupCommand, ProposesTheLowestSwitchAsTheFirstButtonChannel) {
    using enum AtSwitches::Answer;
    const struct {
        const char* name;
        AtSwitches atSwitches;
        std::string line;   // said before the end
        std::string final;  // sent last
        std::string wrote;
    } cases[] = {
        {"channel 5, taken", {Enter, {5}, "switch on channel 5:"},
         "switch on channel 5: press Enter for buttons from channel 5, or type s and Enter to skip", "00 42 05",
         "wrote 00 42 05 to /dev/hidraw0: swap 3-4, invert y, buttons from channel 5"},
        {"channels 8 and 6, taken", {Enter, {8, 6}, "switches on channels 6, 8:"},
         "switches on channels 6, 8: press Enter for buttons from channel 6, or type s and Enter to skip", "00 42 06",
         "wrote 00 42 06 to /dev/hidraw0: swap 3-4, invert y, buttons from channel 6"},
        {"channel 5, skipped", {Skip, {5}, "switch on channel 5:"},
         "switch on channel 5: press Enter for buttons from channel 5, or type s and Enter to skip", "00 42 07",
         "wrote 00 42 07 to /dev/hidraw0: swap 3-4, invert y"},
        {"nothing flipped, the input ended", {EndOfInput, {}, {}}, "standard input ended: buttons stay from channel 7",
         "00 42 07", "wrote 00 42 07 to /dev/hidraw0: swap 3-4, invert y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        ScratchConfigHome home;
        SaveBefore(home);
        const SetupRun run = RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis, {.atSwitches = c.atSwitches});
        EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
        EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", "00 42 07", "00 42 06", c.final}))
            << Joined(run.lines);
        EXPECT_EQ(run.Count(c.line), 1) << Joined(run.lines);
        // One way to skip, said alike in the prompt and in a proposal.
        for (const std::string& line : run.lines) {
            if (line.find("skip") == std::string::npos) continue;
            const std::string skip = ", or type s and Enter to skip";
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), skip.size())), skip) << line;
        }
        ASSERT_GE(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[run.lines.size() - 2], c.wrote);
        const core::ParsedConfig saved = core::ParseSavedConfig(ReadFile(home.ConfigFile()));
        EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(saved.config.options)), c.final);
    }
}

}  // namespace

namespace {

TEST(SetupCommand, SavesIntoTheProfileNamedAndKeepsWhatWasSavedBeforeAsDefault) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    ScratchConfigHome home;
    SaveBefore(home);
    const SetupRun run = RunSetup(bed, {"AERT", {1, -1, 1, 1}, {}}, kPairLastAxis,
                                  {.options = {"--target", "joystick", "--profile", "Liftoff / Quad"}});
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_EQ(run.received, (std::vector<std::string>{"00 00 07", "00 40 07", "00 40 06", "00 40 07"}));
    EXPECT_EQ(run.lines.back(), "saved to " + home.ConfigFile() + " and the profile Liftoff / Quad");

    const std::string profiles = std::filesystem::path(home.ConfigFile()).parent_path() / "profiles";
    const core::ParsedConfig quad = core::ParseSavedConfig(ReadFile(profiles + "/Liftoff %2F Quad"));
    EXPECT_EQ(quad.problem, "");
    EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(quad.config.options)), "00 40 07");
    EXPECT_EQ(quad.config.target, core::SetupTarget::Joystick);
    EXPECT_EQ(quad.config.reading, kPairLastAxis);
    EXPECT_EQ(quad.config.profile, "Liftoff / Quad");
    EXPECT_EQ(core::ParseSavedConfig(ReadFile(home.ConfigFile())).config, quad.config);
    const core::ParsedConfig before = core::ParseSavedConfig(ReadFile(profiles + "/Default"));
    EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(before.config.options)), "00 01 07");
    EXPECT_EQ(before.config.target, std::nullopt);
}

TEST(SetupCommand, ItsEndTakesTheKernelsFiltersOffTheGameNodes) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    GameNodes& game = bed.AddInputDevice(0);
    ScratchConfigHome home;
    SaveBefore(home);
    const SetupRun run = RunSetup(bed, {"AETR", {1, 1, 1, 1}, {}}, kPairLastAxis);
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    for (int code = 0; code < 5; ++code) {
        EXPECT_EQ(game.Abs(code).fuzz, 0) << code;
        EXPECT_EQ(game.Abs(code).flat, 0) << code;
        EXPECT_FALSE(core::HasDeadBand(game.Correction(code))) << code;
    }
}

// The manual page tells the switch step in the command's own words: the prompt, and the channels watched.
TEST(SetupCommand, TheManualPageQuotesTheSwitchStep) {
    const std::string manual = ReadFile(TARVIK_RC_MANUAL);
    EXPECT_NE(manual.find(".BR \"" + kSwitchesPrompt + "\" ."), std::string::npos);
    EXPECT_NE(manual.find("a switch on any of the channels 5 to 12"), std::string::npos);
}

}  // namespace
