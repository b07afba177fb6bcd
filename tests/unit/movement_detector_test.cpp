/*
 * Plays synthetic stick streams into core::MovementDetector and checks which axis and direction it
 * reports, and when. The table gives five-axis functions of time; Detect samples one every 10 ms,
 * and Axes rounds the samples to the integers the detector takes. The sample at time zero is the
 * detector's starting position, so a stream has to begin at rest. A second test passes times by
 * hand to pin the 30 s limit and the progress value.
 */
#include "core/movement_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using core::Detection;
using core::SampleTime;
using Kind = Detection::Kind;

constexpr int kMax = 1023;
// 512 leaves 511 counts up to kMax, which is why upward offsets below are fractions of 511.
constexpr int kCentre = 512;
constexpr SampleTime kStep{10};        // the adapter's reports at 100 Hz
using Sticks = std::array<double, 5>;  // X, Y, Z, rX, rY

std::vector<core::AxisValue> Axes(const Sticks& values) {
    std::vector<core::AxisValue> axes;
    for (const double v : values) axes.push_back({"", static_cast<std::int32_t>(std::lround(v)), 0, kMax});
    return axes;
}

// A recorded-looking stream: the axes as a function of the time since the prompt, fed until the detector
// decides or `length` has passed; gives what it decided and when.
struct Outcome {
    Detection detection;
    SampleTime at;
};
// The default length of 40 s lies beyond the 30 s time-out, so a detector that never decides comes
// back as Watching and fails its row.
Outcome Detect(const std::function<Sticks(double seconds)>& axes, SampleTime length = SampleTime{40000}) {
    core::MovementDetector detector(Axes(axes(0)), SampleTime{0});
    for (SampleTime t = kStep; t <= length; t += kStep) {
        const Detection d = detector.Feed(Axes(axes(std::chrono::duration<double>(t).count())), t);
        if (d.kind != Kind::Watching) return {d, t};
    }
    return {{Kind::Watching}, length};
}

// From `from` to `to` in 0.2 s starting at `start` seconds, then held.
double Move(double seconds, double start, double from, double to) {
    // The clamp gives `from` before the start and `to` after the 0.2 s. With start 1, from 512 to
    // 1023, the share at 1.1 s is 0.5 and the value 767.5.
    const double share = std::clamp((seconds - start) / 0.2, 0.0, 1.0);
    return from + (to - from) * share;
}

// Deterministic jitter of up to `amplitude` either way.
double Jitter(double seconds, int axis, double amplitude) {
    // Sine times cosine stays within ±1, so the amplitude is a true bound. The axis number shifts
    // both phases, which keeps the axes from jittering in step.
    return amplitude * std::sin(seconds * 917.0 + axis * 1.7) * std::cos(seconds * 311.0 + axis);
}

TEST(MovementDetector, RecordedStreams) {
    // 0.0195 * 1023 is 19.95, which rounds to 20 counts; the full 2% would be 20.46.
    const double twoPercent = 0.0195 * kMax;  // just inside ±2% of the range
    const struct {
        const char* name;
        std::function<Sticks(double)> axes;
        Detection expected;
        double earliest;  // seconds: not before the hold has lasted 0.5 s
    } cases[] = {
        {"clean roll right",
         [](double s) {
             return Sticks{Move(s, 1, kCentre, kMax), kCentre, 0, kCentre, kCentre};
         },
         {Kind::Moved, 0, +1},
         1.6},
        {"throttle up from its low end",
         [](double s) {
             return Sticks{kCentre, kCentre, Move(s, 2, 0, kMax), kCentre, kCentre};
         },
         {Kind::Moved, 2, +1},
         2.6},
        {"pitch to the minimum with ±2% jitter on every axis",
         [&](double s) {
             // Axes resting at or moving to 0 take the absolute value of the jitter, so that no
             // sample falls below the range.
             return Sticks{kCentre + Jitter(s, 0, twoPercent),
                           Move(s, 1, kCentre, 0) + std::abs(Jitter(s, 1, twoPercent)),
                           std::abs(Jitter(s, 2, twoPercent)), kCentre + Jitter(s, 3, twoPercent),
                           kCentre + Jitter(s, 4, twoPercent)};
         },
         {Kind::Moved, 1, -1},
         1.6},
        {"yaw nearly at its end: within 10% of the range",
         [](double s) {
             // 0.91 * 1023 is about 931, just past the 920.7 where the last tenth of the range
             // begins.
             return Sticks{kCentre, kCentre, 0, Move(s, 1, kCentre, 0.91 * kMax), kCentre};
         },
         {Kind::Moved, 3, +1},
         1.6},
        {"a second axis drifting a fifth of its half-range meanwhile",
         [](double s) {
             // The drift is about 87 counts at 1.7 s, when the roll should be decided, and stops
             // at 102 after 2 s.
             return Sticks{Move(s, 1, kCentre, kMax), kCentre + std::min(s, 2.0) * 0.1 * 511, 0, kCentre, kCentre};
         },
         {Kind::Moved, 0, +1},
         1.6},
        {"two axes at once",
         [](double s) {
             // 0.35 * 1023 is 358, or 154 counts below centre: about 30% of the half-range, enough
             // to count as a second axis.
             return Sticks{Move(s, 1, kCentre, kMax), Move(s, 1, kCentre, 0.35 * kMax), 0, kCentre, kCentre};
         },
         {Kind::SeveralAxes},
         1.6},
        {"two axes at once, the second back before the first settles",
         [](double s) {
             // The second axis is 205 counts out at 1.2 s and back at centre from 1.3 s, so the
             // detector has to remember an excursion that is over before the hold ends.
             return Sticks{Move(s, 1, kCentre, kMax), s < 1.3 ? Move(s, 1, kCentre, 0.3 * kMax) : kCentre, 0, kCentre,
                           kCentre};
         },
         {Kind::SeveralAxes},
         1.6},
        {"a slow drift below 60% of the half-range",
         [](double s) {
             // The drift ends after 25 s at 255.5 counts, half of the half-range.
             return Sticks{kCentre + std::min(s, 25.0) * 0.02 * 511, kCentre, 0, kCentre, kCentre};
         },
         {Kind::TimedOut},
         30},
        {"a stick that stops short of the end",
         [](double s) {
             // 0.85 * 1023 is about 870: 70% of the upper half-range, yet short of the last tenth.
             return Sticks{Move(s, 1, kCentre, 0.85 * kMax), kCentre, 0, kCentre, kCentre};
         },
         {Kind::TimedOut},
         30},
        {"an end reached but held only 0.4 s",
         [](double s) {
             return Sticks{s < 1.6 ? Move(s, 1, kCentre, kMax) : kCentre, kCentre, 0, kCentre, kCentre};
         },
         {Kind::TimedOut},
         30},
        {"±2% jitter with no movement",
         [&](double s) {
             return Sticks{kCentre + Jitter(s, 0, twoPercent), kCentre + Jitter(s, 1, twoPercent),
                           std::abs(Jitter(s, 2, twoPercent)), kCentre, kCentre};
         },
         {Kind::TimedOut},
         30},
        {"no movement",
         [](double) {
             return Sticks{kCentre, kCentre, 0, kCentre, kCentre};
         },
         {Kind::TimedOut},
         30},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Detect(c.axes);
        EXPECT_EQ(outcome.detection, c.expected) << c.name;
        const double at = std::chrono::duration<double>(outcome.at).count();
        EXPECT_GE(at, c.earliest) << c.name;
        // The upper bound catches late decisions. A roll that starts at 1 s enters the last tenth
        // near 1.16 s, so 0.5 s of holding ends near 1.66 s, inside 1.6 to 2.1.
        EXPECT_LT(at, c.earliest + 0.5) << c.name;
    }
}

TEST(MovementDetector, TimesOutWithoutSamplesAndShowsProgress) {
    // Starting at 1000 ms shows that the limit runs from the given start and not from zero: 30999
    // is 1 ms short of 30 s, 31000 is exactly 30 s.
    core::MovementDetector detector(Axes({kCentre, kCentre, 0, kCentre, kCentre}), SampleTime{1000});
    EXPECT_EQ(detector.Tick(SampleTime{30999}).kind, Kind::Watching);
    EXPECT_EQ(detector.Tick(SampleTime{31000}).kind, Kind::TimedOut);

    // This sample's time is earlier than the ticks above, so it also expects that a time-out
    // reported by Tick does not stick.
    EXPECT_EQ(detector.Feed(Axes({kCentre + 0.3 * 511, kCentre, 0, kCentre, kCentre}), SampleTime{1100}).kind,
              Kind::Watching);
    // Progress is measured against 60% of the half-range: 0.3 / 0.6 is 0.5, and the tolerance
    // covers rounding 665.3 to 665.
    EXPECT_NEAR(detector.Progress(), 0.5, 0.01);
    // A full deflection is well past the 60%, so progress has to be capped at exactly 1.
    detector.Feed(Axes({kMax, kCentre, 0, kCentre, kCentre}), SampleTime{1200});
    EXPECT_EQ(detector.Progress(), 1.0);
}

}  // namespace
