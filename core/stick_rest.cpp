/*
 * Decides when the sticks are at rest, whether they are back there, and where that rest lies once
 * options are set. RestTaker feeds one hold per axis and takes the rest when all have lasted long
 * enough. AwayFromRest compares later values with a rest, and RestUnder moves a rest to the axes
 * the options lead to.
 */
#include "core/stick_rest.h"

#include <algorithm>
#include <cmath>

#include "core/option_names.h"

namespace core {

namespace {

double Range(const AxisValue& axis) { return std::max<double>(1, static_cast<double>(axis.maximum) - axis.minimum); }

}  // namespace

std::optional<std::vector<AxisValue>> RestTaker::Feed(std::span<const AxisValue> axes, SampleTime now) {
    holds_.resize(axes.size());
    bool held = !axes.empty();
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // Each hold is fed even after an earlier axis has failed, so that Unsettled judges them
        // all by the same report.
        holds_[i].Add(axes[i].value, now, kHoldShare * Range(axes[i]));
        held = held && holds_[i].Duration() >= kHoldTime;
    }
    if (!held) return std::nullopt;
    return std::vector<AxisValue>(axes.begin(), axes.end());
}

std::vector<std::size_t> RestTaker::Unsettled() const {
    std::vector<std::size_t> unsettled;
    for (std::size_t i = 0; i < holds_.size(); ++i) {
        if (holds_[i].Duration() < kHoldTime) unsettled.push_back(i);
    }
    return unsettled;
}

bool BackAtRest(std::span<const AxisValue> axes, std::span<const AxisValue> rest) {
    return AwayFromRest(axes, rest).empty();
}

std::vector<std::size_t> AwayFromRest(std::span<const AxisValue> axes, std::span<const AxisValue> rest) {
    std::vector<std::size_t> away;
    for (std::size_t i = 0; i < std::min(axes.size(), rest.size()); ++i) {
        if (std::abs(static_cast<double>(axes[i].value) - rest[i].value) > kBackAtRestShare * Range(rest[i]) / 2) {
            away.push_back(i);
        }
    }
    return away;
}

std::vector<AxisValue> RestUnder(std::span<const AxisValue> neutralRest, const OptionBits& bits,
                                 AdapterReading reading) {
    std::vector<AxisValue> rest(neutralRest.begin(), neutralRest.end());
    // The option bits act on the first five channels, one inversion each.
    for (std::size_t channel = 0; channel < std::min(kInvertedAxisNames.size(), neutralRest.size()); ++channel) {
        const ChannelPlacement placed = PlaceChannel(reading, bits, channel);
        if (placed.axis >= rest.size()) continue;
        const AxisValue& from = neutralRest[channel];
        // Reads from neutralRest, because an earlier channel may already have overwritten this
        // entry of rest. Mirroring keeps the distance to the opposite end: in a range of 0 to
        // 2000, 300 becomes 1700.
        rest[placed.axis].value = placed.inverted ? from.minimum + from.maximum - from.value : from.value;
    }
    return rest;
}

}  // namespace core
