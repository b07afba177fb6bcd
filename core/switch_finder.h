#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/channel_state.h"
#include "core/movement_detector.h"

namespace core {

// A switch rests in two or three places and jumps between them; a stick, knob or slider glides. A place is
// where the channel has held within kHoldShare of its range for kHoldTime, as a stick at rest does. A jump
// covers at least kSwitchStepShare of the range (a three-position switch steps half of it) and takes at
// most kSwitchJumpTime from the last sample at the old place to the first at the new: the radio moves a
// switch within a frame or two, and the time also covers a pause shorter than kHoldTime in the middle of
// a three-position switch flipped from end to end; a hand sweeping a channel over a third of its range
// slower than half of the range per second takes longer. Rests within kSwitchPlaceShare of the range are
// one place; a channel that comes to rest in more than kSwitchMostPlaces places is proportional.
inline constexpr double kSwitchStepShare = 0.30;
inline constexpr SampleTime kSwitchJumpTime{600};
inline constexpr double kSwitchPlaceShare = 0.05;
inline constexpr std::size_t kSwitchMostPlaces = 3;

// One channel's values over time, watched for a switch.
class SwitchTracker {
public:
    SwitchTracker(std::int32_t minimum, std::int32_t maximum);

    void Feed(std::int32_t value, SampleTime now);
    // At least one jump, and no more places than a switch has.
    bool MovedLikeASwitch() const { return jumps_ > 0 && places_.size() <= kSwitchMostPlaces; }

private:
    double range_;
    AxisHold hold_;
    std::optional<double> place_;  // where it rests, or rested last
    SampleTime lastThere_{0};      // the last sample at that place
    std::vector<double> places_;
    int jumps_ = 0;
};

// The channels above the sticks' four that may become the first button channel, and the first button
// channel to send while looking for switches on them. The adapter reports the channels below the first
// button channel on its axes in order (channel 5 on rY) and the channels from it on as its buttons
// (button 1 first): from channel 6 on, channel 5 shows as an axis, where a switch can be told from a knob,
// and channels 6 to 13 as buttons.
inline constexpr int kFirstSwitchChannel = 5;
inline constexpr int kLookingFirstButtonChannel = 6;

// The value of one channel (1 = channel 1) in a decoded report, when the adapter shows it under this first
// button channel: an axis with its range, or a button as 0 or 1.
std::optional<AxisValue> ChannelValue(const ChannelState& state, int firstButtonChannel, int channel);

// Watches the channels from kFirstSwitchChannel to kFirstButtonChannelMax for switches flipped, in reports
// decoded while `firstButtonChannel` is in force.
class SwitchFinder {
public:
    explicit SwitchFinder(int firstButtonChannel) : firstButtonChannel_(firstButtonChannel) {}

    // Whether the channels that moved like a switch are others now.
    bool Feed(const ChannelState& state, SampleTime now);
    // Those channels, lowest first.
    const std::vector<int>& Found() const { return found_; }

private:
    const int firstButtonChannel_;
    std::map<int, SwitchTracker> trackers_;
    std::vector<int> found_;
};

}  // namespace core
