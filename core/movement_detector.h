#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "core/channel_state.h"

namespace core {

// Time as it comes with each sample, from any fixed point; the core keeps no clock.
using SampleTime = std::chrono::milliseconds;

inline constexpr double kMovedShare = 0.60;  // of the half-range, away from the value at the start
inline constexpr double kEndShare = 0.10;    // of the range, from one of its ends
inline constexpr double kHoldShare = 0.02;   // of the range, either side of the held value
inline constexpr SampleTime kHoldTime{500};
inline constexpr double kOtherAxisShare = 0.25;  // of the half-range: more on a second axis spoils the attempt
inline constexpr SampleTime kMovementTimeout{30000};

// The last samples of one axis that lie within the hold band of each other.
class AxisHold {
public:
    void Add(std::int32_t value, SampleTime time, double band);
    SampleTime Duration() const;
    // The time of the oldest sample kept: where the hold began, while it is shorter than kHoldTime.
    SampleTime Start() const;
    double Middle() const;

private:
    std::deque<std::pair<SampleTime, std::int32_t>> samples_;
};

struct Detection {
    enum class Kind { Watching, Moved, SeveralAxes, TimedOut } kind = Kind::Watching;
    std::size_t axis = 0;  // with Moved
    int direction = 0;     // with Moved: +1 the axis rose, -1 it fell
    bool operator==(const Detection&) const = default;
};

// One attempt at one stick movement, from the axis values it is started with, the sticks' rest: an axis
// counts as moved when it has left its start value by 60% of its half-range, is within 10% of an end of its
// range and has held within 2% of the range for 0.5 s. The axis that moved most wins; another axis that
// moved more than a quarter of its half-range meanwhile spoils the attempt. Nothing counted within 30 s is
// a time-out.
class MovementDetector {
public:
    MovementDetector(std::span<const AxisValue> start, SampleTime startTime);

    Detection Feed(std::span<const AxisValue> axes, SampleTime now);
    // Time passing without a sample.
    Detection Tick(SampleTime now) const;
    // How far the leading axis is on its way to counting as moved, 0 to 1.
    double Progress() const { return progress_; }

private:
    struct Watched {
        std::int32_t start;
        double half;  // of the range
        double range;
        std::int32_t minimum;
        std::int32_t maximum;
        double furthest = 0;  // share of the half-range
        AxisHold hold;
    };
    bool Counts(const Watched& axis) const;

    std::vector<Watched> axes_;
    SampleTime startTime_;
    double progress_ = 0;
};

}  // namespace core
