/*
 * Tells switches from gliding controls on the channels above the sticks. SwitchFinder gets each
 * channel's value through ChannelValue, as axis or button, and feeds it to that channel's
 * SwitchTracker, which remembers places of rest and counts quick jumps between them. The trackers
 * live on across reports, so samples must come in time order.
 */
#include "core/switch_finder.h"

#include <algorithm>
#include <cmath>

#include "core/config_report.h"

namespace core {

SwitchTracker::SwitchTracker(std::int32_t minimum, std::int32_t maximum)
    : range_(std::max<double>(1, static_cast<double>(maximum) - minimum)) {}

void SwitchTracker::Feed(std::int32_t value, SampleTime now) {
    const double band = kHoldShare * range_;
    hold_.Add(value, now, band);
    if (place_ && std::abs(value - *place_) <= band) lastThere_ = now;
    if (hold_.Duration() < kHoldTime) return;

    const double held = hold_.Middle();
    const auto near = [&](double place) { return std::abs(held - place) <= kSwitchPlaceShare * range_; };
    if (place_ && near(*place_)) return;
    // The jump is timed from the last sample near the old place to the start of the new hold, so
    // the hold itself does not count. In a range of 2000 the places must lie at least 600 apart.
    if (place_ && std::abs(held - *place_) >= kSwitchStepShare * range_ &&
        hold_.Start() - lastThere_ <= kSwitchJumpTime) {
        ++jumps_;
    }
    place_ = held;
    lastThere_ = now;
    if (std::none_of(places_.begin(), places_.end(), near)) places_.push_back(held);
}

std::optional<AxisValue> ChannelValue(const ChannelState& state, int firstButtonChannel, int channel) {
    if (channel < 1) return std::nullopt;
    if (channel < firstButtonChannel) {
        const auto axis = static_cast<std::size_t>(channel - 1);
        if (axis < state.axes.size()) return state.axes[axis];
        return std::nullopt;
    }
    const auto button = static_cast<std::size_t>(channel - firstButtonChannel);
    // With a range of 0 to 1, a press or release counts as a step over the full range.
    if (button < state.buttons.size()) return AxisValue{"", state.buttons[button] ? 1 : 0, 0, 1};
    return std::nullopt;
}

bool SwitchFinder::Feed(const ChannelState& state, SampleTime now) {
    // Built anew for each report, so a channel drops out again once it has rested in too many
    // places.
    std::vector<int> found;
    for (int channel = kFirstSwitchChannel; channel <= kFirstButtonChannelMax; ++channel) {
        const std::optional<AxisValue> value = ChannelValue(state, firstButtonChannel_, channel);
        if (!value) continue;
        auto tracker = trackers_.try_emplace(channel, value->minimum, value->maximum).first;
        tracker->second.Feed(value->value, now);
        if (tracker->second.MovedLikeASwitch()) found.push_back(channel);
    }
    if (found == found_) return false;
    found_ = std::move(found);
    return true;
}

}  // namespace core
