#include "core/setup_sequence.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_radio.h"

namespace {

using core::AdapterReading;
using core::SampleTime;
using core::SetupEvent;
using core::SetupFailure;

constexpr SampleTime kStep{20};

// A user who does what each prompt says, at once and steadily, on a radio behind a fake adapter; at the
// switches, Run skips them unless the test takes over there.
struct Rig {
    FakeRadio radio;
    AdapterReading actual;
    core::SetupSequence sequence;
    core::AdapterOptions sent;
    std::vector<std::string> log;  // prompts and outcomes, one word each
    std::vector<core::AdapterOptions> sends;
    std::vector<core::SendOptions::Purpose> purposes;
    std::optional<core::SetupDone> done;
    std::optional<core::SetupFailed> failed;
    std::optional<core::ShowPrompt> prompt;
    std::vector<std::vector<int>> found;  // each SwitchesFound in turn
    std::set<std::size_t> failing;        // the sends, counted from 0, that cannot be made
    core::ChannelState reported;          // by FeedOnChange, last
    SampleTime now{0};

    Rig(FakeRadio radio, AdapterReading actual, core::AdapterOptions saved,
        core::SetupTarget target = core::SetupTarget::Rc, std::optional<AdapterReading> known = std::nullopt)
        : radio(std::move(radio)), actual(actual), sequence(saved, target, known) {}

    void Take(const std::vector<SetupEvent>& events) {
        for (const SetupEvent& event : events) {
            if (const auto* send = std::get_if<core::SendOptions>(&event)) {
                sends.push_back(send->options);
                purposes.push_back(send->purpose);
                // As a face does: the rest of what was asked for depends on the send it could not make.
                if (failing.contains(sends.size() - 1)) return Take(sequence.SendFailed());
                sent = send->options;
            } else if (const auto* shown = std::get_if<core::ShowPrompt>(&event)) {
                prompt = *shown;
                log.push_back(shown->prompt == core::SetupPrompt::Rest       ? "rest"
                              : shown->prompt == core::SetupPrompt::Switches ? "switches"
                                                                             : std::string(core::FunctionName(shown->function)));
            } else if (const auto* switches = std::get_if<core::SwitchesFound>(&event)) {
                found.push_back(switches->channels);
            } else if (std::holds_alternative<core::TryAgain>(event)) {
                log.push_back("again");
            } else if (const auto* d = std::get_if<core::SetupDone>(&event)) {
                done = *d;
            } else if (const auto* f = std::get_if<core::SetupFailed>(&event)) {
                failed = *f;
            }
        }
    }

    core::ChannelState Channels() const {
        const auto channels = radio.Channels();
        const int firstButtonChannel = static_cast<int>(sent.firstButtonChannel);
        core::ChannelState state;
        for (const auto value : FakeAdapterAxes(channels, sent.options, actual, firstButtonChannel)) {
            state.axes.push_back({"", value, 0, kFakeAxisMax});
        }
        const std::uint8_t buttons = FakeAdapterButtons(channels, firstButtonChannel);
        for (int button = 0; button < 8; ++button) state.buttons.push_back((buttons >> button) & 1);
        return state;
    }

    void Feed(SampleTime length) {
        for (const SampleTime end = now + length; now < end && !sequence.Finished(); now += kStep) {
            Take(sequence.Sample(Channels(), now));
        }
    }

    // As a device whose idle rate is 0 reports: only when a value changes; the face ticks meanwhile.
    void FeedOnChange(SampleTime length) {
        for (const SampleTime end = now + length; now < end && !sequence.Finished(); now += kStep) {
            if (const core::ChannelState state = Channels(); state != reported) {
                reported = state;
                Take(sequence.Sample(state, now));
            }
            if (now % SampleTime{250} == SampleTime{0}) Take(sequence.Tick(now));
        }
    }

    // Follows each prompt until the setup ends, skipping the switches.
    void Run() {
        RunToSwitches();
        Take(sequence.SkipSwitches());
    }

    // Follows each prompt until the setup ends or asks for the switches.
    void RunToSwitches() {
        Take(sequence.Start(now));
        while (!sequence.Finished() && prompt->prompt != core::SetupPrompt::Switches && now < SampleTime{600000}) {
            radio.stick = {};
            if (prompt->prompt == core::SetupPrompt::Move) radio.stick[core::Index(prompt->function)] = 1;
            const auto before = prompt;
            for (int i = 0; i < 100 && !sequence.Finished() && prompt->prompt == before->prompt &&
                            prompt->function == before->function;
                 ++i) {
                Feed(kStep);
            }
        }
    }
};

std::uint8_t Byte(const core::AdapterOptions& options) { return core::EncodeConfigReport(options)[1]; }

core::AdapterOptions Saved() {
    core::AdapterOptions saved;
    saved.options[0] = saved.options[6] = true;
    saved.firstButtonChannel = 7;
    return saved;
}

FakeRadio Radio(const char* order, std::array<int, 4> direction = {1, 1, 1, 1}) { return {order, direction, {}}; }

// The bits the solver gives for this radio, seen as it sends, under one reading.
core::OptionBits SolvedFor(const FakeRadio& radio, AdapterReading reading) {
    core::SeenFunctions raw{};
    for (std::size_t f = 0; f < 4; ++f) raw[f] = {radio.ChannelOf(f), radio.direction[f]};
    return std::get<core::OptionBits>(core::SolveOptions(raw, core::SetupTarget::Rc, reading));
}

TEST(SetupSequence, FindsTheBytesInEveryReadingAndChecksTwiceOnlyWhenTheReadingAssumedIsWrong) {
    const struct {
        const char* order;
        std::array<int, 4> direction;
    } radios[] = {
        {"AETR", {1, 1, 1, 1}}, {"AETR", {1, -1, 1, -1}}, {"AERT", {1, 1, 1, -1}},
        {"TREA", {1, 1, 1, 1}}, {"TREA", {-1, 1, 1, -1}}, {"RTAE", {1, 1, -1, 1}},
    };
    for (const auto& r : radios) {
        for (const AdapterReading actual : core::kAdapterReadings) {
            for (const std::optional<AdapterReading> known : {std::optional<AdapterReading>(), std::optional(actual)}) {
                Rig rig(Radio(r.order, r.direction), actual, Saved(), core::SetupTarget::Rc, known);
                rig.Run();
                const std::string what = std::string(r.order) + " read as " + std::string(core::ReadingName(actual)) +
                                         (known ? ", known" : "");
                ASSERT_TRUE(rig.done) << what;
                const auto solvedUnderActual = SolvedFor(rig.radio, actual);
                core::OptionBits expected = solvedUnderActual;
                expected[4] = Saved().options[4];
                EXPECT_EQ(rig.done->options.options, expected) << what;
                EXPECT_EQ(rig.done->options.firstButtonChannel, 7) << what;
                EXPECT_EQ(rig.sends.front().options, core::OptionBits{}) << what;
                EXPECT_EQ(rig.sends.front().firstButtonChannel, 7) << what;
                EXPECT_EQ(rig.sends.back().options, expected) << what;
                EXPECT_EQ(rig.sends.back().firstButtonChannel, 7) << what;
                EXPECT_EQ(rig.done->buttons, core::ButtonsChoice::Skipped) << what;

                // The first reading assumed is the saved one, else pair-last+axis: one check when its bits
                // are right for the adapter, else more.
                const AdapterReading assumed = known ? *known : core::kAdapterReadings[0];
                if (SolvedFor(rig.radio, assumed) == solvedUnderActual) {
                    EXPECT_EQ(rig.done->checks, 1) << what;
                    EXPECT_EQ(rig.done->reading, assumed) << what;
                } else {
                    EXPECT_GE(rig.done->checks, 2) << what;
                }
                // The neutral configuration, one per check, the one to look for switches with, the final.
                EXPECT_EQ(rig.sends.size(), static_cast<std::size_t>(1 + rig.done->checks + 2)) << what;
            }
        }
    }
}

TEST(SetupSequence, PromptsInOrderAndTheCheckAgainWhenTheReadingDiffers) {
    // TREA with the adapter combining the pair swap first: the bits solved under the reading assumed put
    // the functions elsewhere, so a second check follows.
    Rig rig(Radio("TREA"), {core::SwapOrder::PairThenSingles, core::InvertSide::OutputAxis}, {});
    rig.Run();
    ASSERT_TRUE(rig.done);
    const std::vector<std::string> pass = {"rest", "roll", "rest", "pitch", "rest", "throttle", "rest", "yaw"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("switches");
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(rig.done->checks, 2);
    EXPECT_EQ(Byte(rig.done->options), 0xA0);
    ASSERT_EQ(rig.sends.size(), 5u);
    EXPECT_EQ(Byte(rig.sends[1]), 0xC0);
    EXPECT_EQ(Byte(rig.sends[3]), 0xA0);
    EXPECT_EQ(rig.sends[3].firstButtonChannel, core::kLookingFirstButtonChannel);
    EXPECT_EQ(rig.done->reading.swaps, core::SwapOrder::PairThenSingles);
    using Purpose = core::SendOptions::Purpose;
    EXPECT_EQ(rig.purposes, (std::vector<Purpose>{Purpose::Neutral, Purpose::Solved, Purpose::SolvedAgain,
                                                  Purpose::LookForSwitches, Purpose::Final}));

    // Known from then on, the next setup checks once.
    Rig again(Radio("TREA"), {core::SwapOrder::PairThenSingles, core::InvertSide::OutputAxis}, {},
              core::SetupTarget::Rc, rig.done->reading);
    again.Run();
    ASSERT_TRUE(again.done);
    EXPECT_EQ(again.done->checks, 1);
    EXPECT_EQ(Byte(again.done->options), 0xA0);
}

TEST(SetupSequence, JoystickTargetInvertsPitch) {
    Rig rig(Radio("AETR"), core::kAdapterReadings[0], {}, core::SetupTarget::Joystick);
    rig.Run();
    ASSERT_TRUE(rig.done);
    EXPECT_EQ(Byte(rig.done->options), 0x02);
}

TEST(SetupSequence, UnreachableOrderRestoresAndNamesTheOrder) {
    Rig rig(Radio("TAER"), core::kAdapterReadings[0], Saved());
    rig.Run();
    ASSERT_TRUE(rig.failed);
    EXPECT_EQ(rig.failed->reason, SetupFailure::Unreachable);
    EXPECT_EQ(rig.failed->order, "TAER");
    ASSERT_EQ(rig.sends.size(), 2u);
    EXPECT_EQ(Byte(rig.sends.back()), Byte(Saved()));
    EXPECT_EQ(rig.sends.back().firstButtonChannel, 7);
    EXPECT_EQ(rig.purposes.back(), core::SendOptions::Purpose::Restore);
}

TEST(SetupSequence, CancelTimeOutAndUnplug) {
    {
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.Take(rig.sequence.Start(SampleTime{0}));
        rig.Feed(SampleTime{2000});
        rig.Take(rig.sequence.Cancel());
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::Cancelled);
        EXPECT_EQ(Byte(rig.sends.back()), Byte(Saved()));
        EXPECT_TRUE(rig.sequence.Cancel().empty());
    }
    {
        // No sample at all: the face passes the time.
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.Take(rig.sequence.Start(SampleTime{5000}));
        rig.Take(rig.sequence.Tick(SampleTime{34999}));
        EXPECT_FALSE(rig.failed);
        rig.Take(rig.sequence.Tick(SampleTime{35000}));
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::TimedOut);
        EXPECT_EQ(Byte(rig.sends.back()), Byte(Saved()));
    }
    {
        // Sticks at rest, but roll never moved.
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.Take(rig.sequence.Start(SampleTime{0}));
        rig.Feed(SampleTime{40000});
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::TimedOut);
        EXPECT_EQ(rig.log, (std::vector<std::string>{"rest", "roll"}));
    }
    {
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.Take(rig.sequence.Start(SampleTime{0}));
        rig.Take(rig.sequence.Unplugged());
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::Unplugged);
        EXPECT_EQ(rig.sends.size(), 1u);  // nothing can reach an adapter that is gone
    }
}

// Sticks that never come to rest are not sticks left untouched: the rest prompt names the axes that keep it
// waiting once it has waited a while, and the time-out says that the sticks did not settle, naming them.
TEST(SetupSequence, SticksThatNeverRestAreNamedAndTheTimeOutSaysTheyDidNotSettle) {
    {
        // Before the rest is taken: roll and throttle sweep, as a hand still on them does.
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.Take(rig.sequence.Start(rig.now));
        for (int i = 0; i < 1800 && !rig.sequence.Finished(); ++i) {
            const double sweep = (i / 25) % 2 == 0 ? 0.8 : 0.2;
            rig.radio.stick = {sweep, 0, 1 - sweep, 0};
            rig.Feed(kStep);
            if (rig.now == SampleTime{1000}) {
                EXPECT_TRUE(rig.sequence.Unsettled(rig.now).empty());
            }
            if (rig.now == SampleTime{2000}) {
                EXPECT_EQ(rig.sequence.Unsettled(rig.now), (std::vector<std::size_t>{0, 2}));
            }
        }
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::NotSettled);
        EXPECT_EQ(rig.failed->unsettled, (std::vector<std::size_t>{0, 2}));
        EXPECT_EQ(Byte(rig.sends.back()), Byte(Saved()));
        EXPECT_EQ(rig.log, (std::vector<std::string>{"rest"}));
    }
    {
        // After roll was found: roll held out and never let go.
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.Take(rig.sequence.Start(rig.now));
        rig.Feed(SampleTime{1000});
        ASSERT_EQ(rig.log, (std::vector<std::string>{"rest", "roll"}));
        rig.radio.stick[0] = 1;
        while (rig.log.size() < 3 && rig.now < SampleTime{5000}) rig.Feed(kStep);
        ASSERT_EQ(rig.log, (std::vector<std::string>{"rest", "roll", "rest"}));
        rig.Feed(core::kUnsettledNamedAfter - 2 * kStep);  // the clock is one step past the last sample
        EXPECT_TRUE(rig.sequence.Unsettled(rig.now).empty());
        rig.Feed(kStep);
        EXPECT_EQ(rig.sequence.Unsettled(rig.now), (std::vector<std::size_t>{0}));
        rig.Feed(core::kMovementTimeout);
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::NotSettled);
        EXPECT_EQ(rig.failed->unsettled, (std::vector<std::size_t>{0}));
        EXPECT_TRUE(rig.sequence.Unsettled(rig.now).empty());
    }
}

// A send that cannot be made ends the setup the same way in both faces: the configuration saved before
// is asked for once, and the failure says whether it went back.
TEST(SetupSequence, ASendThatFailsSendsTheSavedConfigurationOnceAndFails) {
    using Purpose = core::SendOptions::Purpose;
    const struct {
        const char* name;
        std::set<std::size_t> failing;
        std::vector<Purpose> tried;
        bool restored;
    } cases[] = {
        {"the neutral configuration", {0}, {Purpose::Neutral, Purpose::Restore}, true},
        {"the options solved", {1}, {Purpose::Neutral, Purpose::Solved, Purpose::Restore}, true},
        {"the final options",
         {3},
         {Purpose::Neutral, Purpose::Solved, Purpose::LookForSwitches, Purpose::Final, Purpose::Restore},
         true},
        {"every send from the options solved on", {1, 2}, {Purpose::Neutral, Purpose::Solved, Purpose::Restore}, false},
    };
    for (const auto& c : cases) {
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.failing = c.failing;
        rig.Run();
        EXPECT_EQ(rig.purposes, c.tried) << c.name;
        EXPECT_EQ(rig.sends.back(), Saved()) << c.name;
        ASSERT_TRUE(rig.failed) << c.name;
        EXPECT_EQ(rig.failed->reason, SetupFailure::SendFailed) << c.name;
        EXPECT_EQ(rig.failed->restored, c.restored) << c.name;
        EXPECT_FALSE(rig.done) << c.name;
        EXPECT_TRUE(rig.sequence.Finished()) << c.name;
    }
    {
        // The restore after a time-out cannot be sent either.
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.failing = {1};
        rig.Take(rig.sequence.Start(SampleTime{0}));
        rig.Take(rig.sequence.Tick(core::kMovementTimeout));
        EXPECT_EQ(rig.purposes, (std::vector<Purpose>{Purpose::Neutral, Purpose::Restore}));
        ASSERT_TRUE(rig.failed);
        EXPECT_EQ(rig.failed->reason, SetupFailure::SendFailed);
        EXPECT_FALSE(rig.failed->restored);
    }
}

TEST(SetupSequence, AsksAgainAfterTwoSticksOrTheSameStickTwice) {
    Rig rig(Radio("AETR"), core::kAdapterReadings[0], {});
    rig.Take(rig.sequence.Start(rig.now));
    rig.Feed(SampleTime{700});  // rest taken, roll asked for
    rig.radio.stick = {1, 0.5, 0, 0};
    rig.Feed(SampleTime{1000});
    rig.radio.stick = {};
    rig.Feed(SampleTime{100});
    rig.radio.stick = {1, 0, 0, 0};
    rig.Feed(SampleTime{1000});
    rig.radio.stick = {};
    rig.Feed(SampleTime{100});
    rig.radio.stick = {1, 0, 0, 0};  // roll again when pitch is asked for
    rig.Feed(SampleTime{1000});
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"rest", "roll", "again", "rest", "roll", "rest", "pitch", "again", "rest"}));
    EXPECT_FALSE(rig.sequence.Finished());
}

// The switches step after an AETR setup: what the user flips, what is proposed, how it ends.
TEST(SetupSequence, ProposesTheLowestSwitchAndTakesOrSkipsIt) {
    using core::ButtonsChoice;
    const struct {
        const char* name;
        std::vector<int> flipped;  // channels, flipped in this order
        bool take;                 // else skipped
        std::vector<int> found;    // as last proposed
        int firstButtonChannel;    // sent last
        ButtonsChoice choice;
    } cases[] = {
        {"channel 5 taken", {5}, true, {5}, 5, ButtonsChoice::Taken},
        {"channels 8 then 6 taken", {8, 6}, true, {6, 8}, 6, ButtonsChoice::Taken},
        {"channel 5 skipped", {5}, false, {5}, 7, ButtonsChoice::Skipped},
        {"nothing flipped, taken", {}, true, {}, 7, ButtonsChoice::Skipped},
    };
    for (const auto& c : cases) {
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
        rig.RunToSwitches();
        ASSERT_EQ(rig.prompt->prompt, core::SetupPrompt::Switches) << c.name;
        EXPECT_EQ(rig.purposes.back(), core::SendOptions::Purpose::LookForSwitches) << c.name;
        EXPECT_EQ(rig.sends.back().firstButtonChannel, core::kLookingFirstButtonChannel) << c.name;
        rig.Feed(SampleTime{1000});
        for (const int channel : c.flipped) {
            rig.radio.aux[static_cast<std::size_t>(channel - 5)] = 1;
            rig.Feed(SampleTime{1000});
        }
        EXPECT_EQ(rig.found.empty() ? std::vector<int>{} : rig.found.back(), c.found) << c.name;
        rig.Take(c.take ? rig.sequence.TakeSwitch() : rig.sequence.SkipSwitches());
        ASSERT_TRUE(rig.done) << c.name;
        EXPECT_EQ(rig.done->buttons, c.choice) << c.name;
        EXPECT_EQ(rig.done->options.firstButtonChannel, c.firstButtonChannel) << c.name;
        EXPECT_EQ(rig.sends.back(), rig.done->options) << c.name;
        EXPECT_EQ(rig.purposes.back(), core::SendOptions::Purpose::Final) << c.name;
        EXPECT_EQ(Byte(rig.sends.back()), Byte(rig.sends[rig.sends.size() - 2])) << c.name;
        EXPECT_TRUE(rig.sequence.TakeSwitch().empty()) << c.name;
    }
}

// Buttons saved from channel 3 or 4 would hide throttle or yaw from the stick steps.
TEST(SetupSequence, WatchesTheSticksWithTheirChannelsOnAxesWhateverFirstButtonChannelIsSaved) {
    for (const int saved : {3, 4, 5, 12}) {
        core::AdapterOptions options = Saved();
        options.firstButtonChannel = saved;
        Rig rig(Radio("AETR"), core::kAdapterReadings[0], options);
        rig.Run();
        ASSERT_TRUE(rig.done) << saved;
        EXPECT_FALSE(rig.failed) << saved;
        for (std::size_t i = 0; i < rig.sends.size(); ++i) {
            const auto purpose = rig.purposes[i];
            if (purpose == core::SendOptions::Purpose::Neutral || purpose == core::SendOptions::Purpose::Solved) {
                EXPECT_EQ(rig.sends[i].firstButtonChannel, std::max(saved, 5)) << saved;
            }
        }
        EXPECT_EQ(rig.done->options.firstButtonChannel, saved);
        EXPECT_EQ(rig.sends.back(), rig.done->options) << saved;
    }
}

// A switch flipped on a device that reports only on change sends one report per flip: it rests there on
// the clock.
TEST(SetupSequence, FindsASwitchFromReportsOnChange) {
    Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
    rig.RunToSwitches();
    rig.FeedOnChange(SampleTime{1000});
    for (const double position : {1.0, -1.0}) {
        rig.radio.aux[1] = position;  // channel 6
        rig.FeedOnChange(SampleTime{1000});
    }
    EXPECT_EQ(rig.found, (std::vector<std::vector<int>>{{6}}));
}

TEST(SetupSequence, TheSwitchesTimeOutIntoSkippingFromTheLastProposal) {
    Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
    rig.RunToSwitches();
    const SampleTime asked = rig.now;
    rig.Feed(SampleTime{20000});
    rig.radio.aux[1] = 1;  // channel 6, flipped 20 s into the step
    rig.Feed(SampleTime{1000});
    ASSERT_EQ(rig.found, (std::vector<std::vector<int>>{{6}}));
    rig.Take(rig.sequence.Tick(asked + core::kMovementTimeout));
    EXPECT_FALSE(rig.done);
    rig.Feed(SampleTime{40000});
    ASSERT_TRUE(rig.done);
    EXPECT_GE(rig.now - asked, SampleTime{20000} + core::kMovementTimeout);
    EXPECT_EQ(rig.done->buttons, core::ButtonsChoice::TimedOut);
    EXPECT_EQ(rig.done->options.firstButtonChannel, 7);
    EXPECT_FALSE(rig.failed);
}

TEST(SetupSequence, CancelAtTheSwitchesSendsTheSavedConfigurationBack) {
    Rig rig(Radio("AETR"), core::kAdapterReadings[0], Saved());
    rig.RunToSwitches();
    rig.radio.aux[0] = 1;
    rig.Feed(SampleTime{1000});
    rig.Take(rig.sequence.Cancel());
    ASSERT_TRUE(rig.failed);
    EXPECT_EQ(rig.failed->reason, SetupFailure::Cancelled);
    EXPECT_EQ(rig.sends.back(), Saved());
    EXPECT_FALSE(rig.done);
}

}  // namespace
