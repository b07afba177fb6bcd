#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/setup_sequence.h"
#include "fake_person.h"
#include "fake_radio.h"

namespace {

using core::AdapterReading;
using core::SampleTime;

constexpr SampleTime kReportEvery{10};
constexpr SampleTime kFastReportEvery{1};  // a full-speed USB device polled every frame
constexpr SampleTime kTickEvery{250};      // as the command ticks
constexpr SampleTime kGiveUpAt{600000};

// How the adapter reports: at its interval (10 ms unless given), or only when a value changes (the idle
// rate the kernel sets).
enum class Stream { Steady, OnChange };

struct Radio {
    const char* name;
    const char* order;
    std::array<int, 4> direction;
    core::SetupTarget target = core::SetupTarget::Rc;
    double jitter = 0;  // share of the range, either side
};

struct Outcome {
    std::optional<core::SetupDone> done;
    std::optional<core::SetupFailed> failed;
    std::vector<std::string> log;  // prompts and "again", one word each
    core::OptionBits solved{};     // as the solver gives them under the adapter's own reading
};

// The person follows each prompt on a radio behind an adapter that reads the options as `actual`; the
// switches are skipped once asked for.
Outcome RunSetup(const Radio& r, AdapterReading actual, PersonTiming timing, Stream stream,
                 SampleTime every = kReportEvery) {
    FakeRadio radio{r.order, r.direction, {}};
    FakePerson person(timing);
    core::AdapterOptions saved;
    saved.options[0] = saved.options[4] = true;
    saved.firstButtonChannel = 7;
    core::SetupSequence sequence(saved, r.target, std::nullopt);
    core::AdapterOptions sent;
    Outcome outcome;
    bool atSwitches = false;
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> jitter(-r.jitter, r.jitter);

    SampleTime now{0};
    const auto take = [&](const std::vector<core::SetupEvent>& events) {
        for (const core::SetupEvent& event : events) {
            if (const auto* send = std::get_if<core::SendOptions>(&event)) {
                sent = send->options;
            } else if (const auto* prompt = std::get_if<core::ShowPrompt>(&event)) {
                const bool move = prompt->prompt == core::SetupPrompt::Move;
                person.Prompted(now, move ? std::optional(prompt->function) : std::nullopt);
                atSwitches = prompt->prompt == core::SetupPrompt::Switches;
                outcome.log.push_back(move         ? std::string(core::FunctionName(prompt->function))
                                      : atSwitches ? "switches"
                                                   : "rest");
            } else if (std::holds_alternative<core::TryAgain>(event)) {
                outcome.log.push_back("again");
            } else if (const auto* done = std::get_if<core::SetupDone>(&event)) {
                outcome.done = *done;
            } else if (const auto* failed = std::get_if<core::SetupFailed>(&event)) {
                outcome.failed = *failed;
            }
        }
    };
    const auto read = [&] {
        radio.stick = person.Sticks(now);
        core::ChannelState state;
        const auto axes =
            FakeAdapterAxes(radio.Channels(), sent.options, actual, static_cast<int>(sent.firstButtonChannel));
        for (const std::int32_t value : axes) {
            const auto shaken = static_cast<std::int32_t>(value + jitter(noise) * kFakeAxisMax);
            state.axes.push_back({"", std::clamp(shaken, 0, kFakeAxisMax), 0, kFakeAxisMax});
        }
        state.buttons.assign(8, false);
        return state;
    };

    take(sequence.Start(now));
    std::optional<std::vector<std::int32_t>> reported;
    for (; !sequence.Finished() && now < kGiveUpAt; now += every) {
        if (atSwitches) {
            take(sequence.SkipSwitches());
            break;
        }
        const core::ChannelState state = read();
        std::vector<std::int32_t> values;
        for (const core::AxisValue& axis : state.axes) values.push_back(axis.value);
        if (stream == Stream::Steady || values != reported) {
            reported = values;
            take(sequence.Sample(state, now));
        }
        if (now % kTickEvery == SampleTime{0}) take(sequence.Tick(now));
    }
    core::SeenFunctions raw{};
    for (std::size_t f = 0; f < 4; ++f) raw[f] = {radio.ChannelOf(f), radio.direction[f]};
    outcome.solved = std::get<core::OptionBits>(core::SolveOptions(raw, r.target, actual));
    outcome.solved[4] = saved.options[4];  // channel 5 keeps its inversion
    return outcome;
}

const Radio kRadios[] = {
    {"AETR", "AETR", {1, 1, 1, 1}},
    {"AERT, elevator reversed", "AERT", {1, -1, 1, 1}},
    {"TREA", "TREA", {1, 1, 1, 1}},
    {"RTEA", "RTEA", {1, 1, 1, 1}},
    {"EART", "EART", {1, 1, 1, 1}},
    {"AETR, as a joystick", "AETR", {1, 1, 1, 1}, core::SetupTarget::Joystick},
    {"AETR, 1% jitter", "AETR", {1, 1, 1, 1}, core::SetupTarget::Rc, 0.01},
};

struct Person {
    const char* name;
    PersonTiming timing;
    Stream stream;
    SampleTime every = kReportEvery;
};
const Person kPeople[] = {
    {"lets go at once", {}, Stream::Steady},
    {"lets go after 1 s, overshooting", {SampleTime{0}, SampleTime{1000}, 0.15}, Stream::Steady},
    {"hesitates, lets go after 3 s", {SampleTime{800}, SampleTime{3000}}, Stream::Steady},
    {"lets go after 1 s, reports on change", {SampleTime{0}, SampleTime{1000}}, Stream::OnChange},
    {"hesitates, lets go after 3 s overshooting, reports on change",
     {SampleTime{800}, SampleTime{3000}, 0.15},
     Stream::OnChange},
    {"lets go after 1 s, overshooting, reports every 1 ms",
     {SampleTime{0}, SampleTime{1000}, 0.15},
     Stream::Steady,
     kFastReportEvery},
};

// Every reachable radio, in every way the adapter may read its options, set up by people who let go of
// each stick late, hesitate and overshoot, with a steady stream of reports and with reports on change.
TEST(SetupWithAPerson, EveryReachableRadioFinishesWhateverThePersonsTiming) {
    for (const Radio& r : kRadios) {
        for (const AdapterReading actual : core::kAdapterReadings) {
            for (const Person& p : kPeople) {
                const std::string what =
                    std::string(r.name) + " read as " + std::string(core::ReadingName(actual)) + ", " + p.name;
                const Outcome outcome = RunSetup(r, actual, p.timing, p.stream, p.every);
                EXPECT_TRUE(outcome.done)
                    << what << ": failed " << (outcome.failed ? static_cast<int>(outcome.failed->reason) : -1);
                if (!outcome.done) continue;
                EXPECT_EQ(outcome.done->options.options, outcome.solved) << what;
                EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), "again"), 0) << what;
            }
        }
    }
}

// The first roll drags pitch a little, or so far that the attempt is spoilt and asked for again; the
// sticks come back to the same rest either way.
TEST(SetupWithAPerson, ARollThatDragsPitchPassesOrIsAskedForAgain) {
    const struct {
        double drag;
        long again;
    } cases[] = {{0.15, 0}, {0.5, 1}};
    for (const auto& c : cases) {
        for (const AdapterReading actual : core::kAdapterReadings) {
            for (const Stream stream : {Stream::Steady, Stream::OnChange}) {
                const std::string what = std::to_string(c.drag) + " read as " + std::string(core::ReadingName(actual)) +
                                         (stream == Stream::OnChange ? ", on change" : "");
                const Outcome outcome = RunSetup({"AETR", "AETR", {1, 1, 1, 1}}, actual,
                                                 {SampleTime{300}, SampleTime{1500}, 0.1, c.drag}, stream);
                EXPECT_TRUE(outcome.done) << what;
                if (!outcome.done) continue;
                EXPECT_EQ(outcome.done->options.options, outcome.solved) << what;
                EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), "again"), c.again) << what;
            }
        }
    }
}

}  // namespace
