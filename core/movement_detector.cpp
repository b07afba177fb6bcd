/*
 * Decides from successive axis samples whether one stick axis was moved to an end and held there.
 * Feed records each axis's furthest excursion and passes its value to an AxisHold, then Counts
 * tests the held value. Until an axis counts, Tick's answer stands, so a movement that counts on
 * the last sample wins over the time-out. Excursions are never reset, so each attempt needs a new
 * detector.
 */
#include "core/movement_detector.h"

#include <algorithm>
#include <cmath>

namespace core {

// The newest sample always stays. The oldest go first until the spread fits twice the band, then
// while the second-oldest alone still covers kHoldTime: with samples every 100 ms, the one at 0
// goes when 600 arrives, leaving exactly 500 ms.
void AxisHold::Add(std::int32_t value, SampleTime time, double band) {
    samples_.emplace_back(time, value);
    const auto outside = [&] {
        const auto [low, high] = std::minmax_element(samples_.begin(), samples_.end(),
                                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        return high->second - low->second > 2 * band;
    };
    while (samples_.size() > 1 && outside()) samples_.pop_front();
    while (samples_.size() > 1 && time - samples_[1].first >= kHoldTime) samples_.pop_front();
}

SampleTime AxisHold::Duration() const {
    return samples_.empty() ? SampleTime{0} : samples_.back().first - samples_.front().first;
}

SampleTime AxisHold::Start() const { return samples_.empty() ? SampleTime{0} : samples_.front().first; }

// Needs at least one sample; Counts makes sure by checking Duration first.
double AxisHold::Middle() const {
    const auto [low, high] = std::minmax_element(samples_.begin(), samples_.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return (static_cast<double>(low->second) + high->second) / 2;
}

MovementDetector::MovementDetector(std::span<const AxisValue> start, SampleTime startTime) : startTime_(startTime) {
    for (const AxisValue& axis : start) {
        // At least 1, so an axis without a range does not cause a division by zero in Feed.
        const double range = std::max<double>(1, static_cast<double>(axis.maximum) - axis.minimum);
        axes_.push_back({axis.value, range / 2, range, axis.minimum, axis.maximum, 0, {}});
    }
}

bool MovementDetector::Counts(const Watched& axis) const {
    if (axis.hold.Duration() < kHoldTime) return false;
    const double held = axis.hold.Middle();
    const bool nearEnd = held - axis.minimum <= kEndShare * axis.range || axis.maximum - held <= kEndShare * axis.range;
    // For 0..255 started at 128, the held value must be at least 76.5 away and also within 25.5 of
    // an end.
    return nearEnd && std::abs(held - axis.start) >= kMovedShare * axis.half;
}

Detection MovementDetector::Feed(std::span<const AxisValue> values, SampleTime now) {
    const std::size_t count = std::min(values.size(), axes_.size());
    progress_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Watched& axis = axes_[i];
        const double away = std::abs(static_cast<double>(values[i].value) - axis.start) / axis.half;
        axis.furthest = std::max(axis.furthest, away);
        axis.hold.Add(values[i].value, now, kHoldShare * axis.range);
        progress_ = std::max(progress_, std::min(1.0, away / kMovedShare));
    }
    std::size_t most = 0;
    // The strict comparison gives a tie to the lower index.
    for (std::size_t i = 1; i < count; ++i) {
        if (axes_[i].furthest > axes_[most].furthest) most = i;
    }
    bool counted = false;
    for (std::size_t i = 0; i < count; ++i) counted = counted || Counts(axes_[i]);
    if (!counted) return Tick(now);

    for (std::size_t i = 0; i < count; ++i) {
        // If the axis that counted is not the furthest one, its own excursion exceeds this share,
        // so the attempt ends here as well.
        if (i != most && axes_[i].furthest > kOtherAxisShare) return {Detection::Kind::SeveralAxes};
    }
    return {Detection::Kind::Moved, most, values[most].value > axes_[most].start ? +1 : -1};
}

Detection MovementDetector::Tick(SampleTime now) const {
    return {now - startTime_ >= kMovementTimeout ? Detection::Kind::TimedOut : Detection::Kind::Watching};
}

}  // namespace core
