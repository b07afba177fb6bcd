/*
 * Checks which channels core::SwitchFinder reports as flipped switches, and how core::ChannelValue
 * reads one channel out of axes and buttons. In the first test each case is a function that sets a
 * fake radio for a given second; Found plays it through the fake adapter, report by report, into a
 * finder and returns the channels found. Channel, Glide and Jitter are the building blocks of
 * those movements. The second test needs no radio: it looks channels up in one fixed state.
 */
#include "core/switch_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_radio.h"

namespace {

using core::SampleTime;

constexpr SampleTime kStep{10};  // the adapter's reports at 100 Hz

// The radio as a function of the seconds since the switches were asked for, seen through the adapter
// while it reports from channel 6 on as buttons; gives the channels found once `seconds` have passed.
std::vector<int> Found(const std::function<void(double, FakeRadio&)>& radioAt, double seconds) {
    // One finder and one radio live through the whole run: a flip shows only across reports, and a
    // channel that radioAt leaves alone keeps its last position.
    core::SwitchFinder finder(core::kLookingFirstButtonChannel);
    FakeRadio radio{"AETR", {1, 1, 1, 1}, {}, {}};
    // Both ends are included: 2 seconds give the times 0 to 2000 ms, which is 201 reports.
    for (SampleTime t{0}; t <= SampleTime{static_cast<long>(seconds * 1000)}; t += kStep) {
        radioAt(std::chrono::duration<double>(t).count(), radio);
        const auto channels = radio.Channels();
        core::ChannelState state;
        for (const auto value : FakeAdapterAxes(channels, {}, core::kAdapterReadings[0], core::kLookingFirstButtonChannel)) {
            state.axes.push_back({"", value, 0, kFakeAxisMax});
        }
        // The lowest bit is the first button channel, so with buttons from channel 6 the eight
        // bits carry channels 6 to 13.
        const std::uint8_t buttons = FakeAdapterButtons(channels, core::kLookingFirstButtonChannel);
        for (int button = 0; button < 8; ++button) state.buttons.push_back((buttons >> button) & 1);
        finder.Feed(state, t);
    }
    return finder.Found();
}

// aux starts at channel 5, so channel 12 is aux[7]. A channel below 5 wraps to a huge index, which
// at() refuses with an exception.
double& Channel(FakeRadio& radio, int channel) { return radio.aux.at(static_cast<std::size_t>(channel - 5)); }

// From `from` to `to` over `length` seconds from `start`, held before and after.
double Glide(double s, double start, double length, double from, double to) {
    // The clamp holds both ends: Glide(s, 1, 3, -1, 1) is -1 until 1 s, 0 at 2.5 s and 1 from 4 s
    // on. The length is a divisor and must not be zero.
    return from + (to - from) * std::clamp((s - start) / length, 0.0, 1.0);
}

// Deterministic jitter of up to `amplitude` either way, in the radio's positions (2 is the whole range).
double Jitter(double s, double amplitude) { return amplitude * std::sin(s * 917.0) * std::cos(s * 311.0); }

// Many cases differ from a neighbour in one respect only: a jump from -1 to 1 between two reports
// counts, the same way covered in one second does not; levels 0.7 apart count, levels 0.2 apart do
// not.
TEST(SwitchFinder, TellsSwitchesFromSticksKnobsAndNoise) {
    const double twoPercent = 0.039;  // just inside ±2% of the range
    const struct {
        const char* name;
        std::function<void(double, FakeRadio&)> radio;
        // Has to outlast the last move of the case: the knob that goes up until 4 s and back from
        // 5 s to 8 s is watched for 9 s.
        double seconds;
        // Compared as a whole, so a channel found by mistake fails the case just as a missed one
        // does.
        std::vector<int> expected;
    } cases[] = {
        {"2-position switch on channel 5", [](double s, FakeRadio& r) { Channel(r, 5) = s < 1 ? -1 : 1; }, 2, {5}},
        {"2-position switch of short travel",
         [](double s, FakeRadio& r) { Channel(r, 5) = s < 1 ? -0.35 : 0.35; }, 2, {5}},
        {"2-position switch with ±2% jitter",
         [&](double s, FakeRadio& r) { Channel(r, 5) = (s < 1 ? -0.9 : 0.9) + Jitter(s, twoPercent); },
         2, {5}},
        {"3-position switch through the middle",
         [](double s, FakeRadio& r) { Channel(r, 5) = s < 1 ? -1 : s < 2 ? 0 : s < 3 ? 1 : 0; }, 4, {5}},
        {"3-position switch end to end with 0.3 s in the middle",
         [](double s, FakeRadio& r) { Channel(r, 5) = s < 1 ? -1 : s < 1.3 ? 0 : 1; }, 2, {5}},
        {"knob swept slowly end to end and back",
         [](double s, FakeRadio& r) { Channel(r, 5) = s < 4 ? Glide(s, 1, 3, -1, 1) : Glide(s, 5, 3, 1, -1); }, 9, {}},
        {"slider crept over 20 s", [](double s, FakeRadio& r) { Channel(r, 5) = Glide(s, 1, 20, -1, 1); }, 22, {}},
        {"knob turned briskly, end to end in a second",
         [](double s, FakeRadio& r) { Channel(r, 5) = Glide(s, 1, 1, -1, 1); }, 3, {}},
        {"knob left in four places",
         [](double s, FakeRadio& r) { Channel(r, 5) = s < 1 ? -1 : s < 2 ? -0.33 : s < 3 ? 0.33 : 1; }, 4, {}},
        {"wobbling between two levels a tenth of the range apart",
         [](double s, FakeRadio& r) { Channel(r, 5) = std::fmod(s, 2) < 1 ? -0.1 : 0.1; }, 6, {}},
        {"±2% jitter at the centre", [&](double s, FakeRadio& r) { Channel(r, 5) = Jitter(s, twoPercent); }, 5, {}},
        {"±15% noise at the centre", [](double s, FakeRadio& r) { Channel(r, 5) = Jitter(s, 0.3); }, 5, {}},
        {"single spikes to the end of the range",
         [](double s, FakeRadio& r) { Channel(r, 5) = std::fmod(s, 0.7) < 0.01 ? 1 : -1; }, 5, {}},
        {"switch on channel 6, a button", [](double s, FakeRadio& r) { Channel(r, 6) = s < 1 ? -1 : 1; }, 2, {6}},
        {"button chattering and back where it was",
         [](double s, FakeRadio& r) { Channel(r, 6) = s > 1 && s < 2 && std::fmod(s, 0.08) < 0.04 ? 1 : -1; }, 3, {}},
        {"channels 6 and 5: the lowest first",
         [](double s, FakeRadio& r) {
             // Channel 6 flips a second before channel 5, yet 5 is expected first: the result is
             // ordered by channel number, not by time.
             Channel(r, 6) = s < 1 ? -1 : 1;
             Channel(r, 5) = s < 2 ? -1 : 1;
         },
         3, {5, 6}},
        {"channels 9 and 7",
         [](double s, FakeRadio& r) {
             // Both directions count as a flip: channel 9 goes down from 1 to -1, channel 7 goes
             // up.
             Channel(r, 9) = s < 1 ? 1 : -1;
             Channel(r, 7) = s < 2 ? -1 : 1;
         },
         3, {7, 9}},
        {"channel 12, the highest first button channel", [](double s, FakeRadio& r) { Channel(r, 12) = s < 1 ? 0 : 1; },
         2, {12}},
        {"nothing flipped while the sticks move",
         [](double s, FakeRadio& r) { r.stick = {s < 1 ? 0.0 : 1.0, Glide(s, 0, 2, 0, 1), s < 1.5 ? 0.0 : 1.0, 0}; }, 3,
         {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.radio, c.seconds), c.expected) << c.name;
}

TEST(SwitchFinder, ChannelsShowOnTheAxesBelowTheFirstButtonChannelAndAsButtonsFromIt) {
    core::ChannelState state;
    // Every axis has its own value, so a result tells which axis it came from: channel 1 reads
    // 100, channel 5 reads 104.
    for (int axis = 0; axis < 5; ++axis) state.axes.push_back({"", 100 + axis, 0, 1023});
    // Only the first and the last button are held, which pins both ends: from channel 6, channels
    // 6 and 13 read 1, and 14 is past the end.
    state.buttons = {true, false, false, false, false, false, false, true};
    const struct {
        // Where axes and buttons overlap the button wins: from 5, channel 5 reads 1 and not the
        // fifth axis's 104. From 12, channel 8 lies past the five axes and before the buttons, so
        // it has no value.
        int firstButtonChannel;
        int channel;
        std::optional<int> value;  // the axis value, or the button as 0 or 1
    } cases[] = {
        {6, 5, 104}, {6, 6, 1}, {6, 7, 0}, {6, 13, 1}, {6, 14, std::nullopt}, {12, 5, 104}, {12, 8, std::nullopt},
        {12, 12, 1}, {5, 5, 1}, {5, 4, 103}, {3, 2, 101}, {3, 3, 1}, {3, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = core::ChannelValue(state, c.firstButtonChannel, c.channel);
        const auto what = "channel " + std::to_string(c.channel) + " from " + std::to_string(c.firstButtonChannel);
        // ASSERT leaves the test on a mismatch, so a value present below means that c.value can be
        // dereferenced too.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << what;
        if (value) {
            EXPECT_EQ(value->value, *c.value) << what;
        }
    }
}

}  // namespace
