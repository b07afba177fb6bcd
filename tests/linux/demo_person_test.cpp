// The demo's person at the transmitter plays along with the setup as it runs, in time simulated: the demo's setup can
// finish, where the sweep never let the sticks come to rest.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/config_report.h"
#include "core/options_text.h"
#include "core/setup_sequence.h"
#include "tools/demo-adapter/setup_follower.h"

namespace {

constexpr core::SampleTime kReportEvery{20};

// The demo's input report as the program reads it: five axes of 0 to 1023, little-endian, then the buttons.
core::ChannelState Channels(const std::string& report) {
    core::ChannelState state;
    for (std::size_t axis = 0; axis < 5; ++axis) {
        const auto low = static_cast<unsigned char>(report[2 * axis]);
        const auto high = static_cast<unsigned char>(report[2 * axis + 1]);
        state.axes.push_back({"", low | (high << 8), 0, 1023});
    }
    for (int button = 0; button < 8; ++button) state.buttons.push_back((report[10] >> button) & 1);
    return state;
}

double Seconds(core::SampleTime time) { return std::chrono::duration<double>(time).count(); }

}  // namespace

TEST(DemoPerson, FollowsTheSetupToItsEndAndThenLetsTheSticksSweepAgain) {
    SetupFollower person;
    core::SetupSequence sequence({}, core::SetupTarget::Rc, std::nullopt);
    std::optional<core::SetupDone> done;
    std::optional<core::SetupFailed> failed;
    bool switchFound = false;
    core::SampleTime now{5000};
    const auto take = [&](const std::vector<core::SetupEvent>& events) {
        for (const core::SetupEvent& event : events) {
            if (const auto* send = std::get_if<core::SendOptions>(&event)) {
                const core::ConfigReport bytes = core::EncodeConfigReport(send->options);
                person.Sent(std::string(bytes.begin(), bytes.end()), Seconds(now));
            } else if (const auto* found = std::get_if<core::SwitchesFound>(&event)) {
                switchFound = !found->channels.empty() && found->channels.front() == 8;
            } else if (const auto* d = std::get_if<core::SetupDone>(&event)) {
                done = *d;
            } else if (const auto* f = std::get_if<core::SetupFailed>(&event)) {
                failed = *f;
            }
        }
    };
    EXPECT_FALSE(person.Report(Seconds(now)));  // before the setup, the sticks sweep
    take(sequence.Start(now));
    for (; !sequence.Finished() && now < core::SampleTime{120000}; now += kReportEvery) {
        const std::optional<std::string> report = person.Report(Seconds(now));
        ASSERT_TRUE(report) << "the sticks swept again at " << now.count() << " ms";
        take(sequence.Sample(Channels(*report), now));
        // The user takes the switch proposed, as the demo's user clicks "Use channel 8".
        if (switchFound) take(sequence.TakeSwitch());
    }
    ASSERT_FALSE(failed) << static_cast<int>(failed->reason);
    ASSERT_TRUE(done);
    EXPECT_EQ(core::ReportHex(core::EncodeConfigReport(done->options)), "00 42 08");  // swap 3-4, invert y
    EXPECT_EQ(done->checks, 1);
    EXPECT_FALSE(person.Report(Seconds(now + kReportEvery)));  // the setup's last send ends the part
}
