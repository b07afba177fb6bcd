#pragma once

// A person at the transmitter, for the tests of the guided setup: sees each prompt, may hesitate before
// moving, moves the stick asked for out in 0.3 s and holds it there until the prompt changes, and keeps
// holding it for a while after that before letting go; a sprung stick then overshoots past its centre
// and comes back. The first roll may drag pitch along. Models how people move, not how a test would like
// them to: a stick is still held when the next prompt comes.

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "core/movement_detector.h"
#include "core/setup_target.h"

struct PersonTiming {
    core::SampleTime hesitate{0};  // from the prompt to the start of the move
    core::SampleTime letGo{0};     // from the next prompt to letting go
    double overshoot = 0;          // past the centre when a sprung stick springs back, share of its travel
    double firstRollDrags = 0;     // how far pitch moves along with the first roll, share of its travel
};

class FakePerson {
public:
    explicit FakePerson(PersonTiming timing) : timing_(timing) {}

    // A new prompt, seen at `now`; `move` names the stick it asks for, if any.
    void Prompted(core::SampleTime now, std::optional<core::StickFunction> move) {
        if (out_) LetGo(*out_, now);
        out_.reset();
        if (!move) return;
        const std::size_t f = core::Index(*move);
        const core::SampleTime start = now + timing_.hesitate;
        Ramp(f, start, 1);
        if (f == core::Index(core::StickFunction::Roll) && !rolled_ && timing_.firstRollDrags > 0) {
            Ramp(core::Index(core::StickFunction::Pitch), start, timing_.firstRollDrags);
            dragged_ = true;
        }
        rolled_ = rolled_ || f == core::Index(core::StickFunction::Roll);
        out_ = f;
    }

    // Each stick's position at `now`, as FakeRadio::stick takes it.
    std::array<double, 4> Sticks(core::SampleTime now) const {
        std::array<double, 4> sticks{};
        for (std::size_t f = 0; f < sticks.size(); ++f) sticks[f] = Position(paths_[f], now);
        return sticks;
    }

private:
    struct Point {
        core::SampleTime at;
        double position;
    };
    static constexpr core::SampleTime kMoveTime{300};
    static constexpr core::SampleTime kSettleTime{200};

    void Ramp(std::size_t f, core::SampleTime start, double to) {
        auto& path = paths_[f];
        const double from = Position(path, start);
        std::erase_if(path, [&](const Point& point) { return point.at >= start; });
        path.push_back({start, from});
        path.push_back({start + kMoveTime, to});
    }

    void LetGo(std::size_t f, core::SampleTime now) {
        const core::SampleTime start = now + timing_.letGo;
        // Throttle stays where it is let go; it is pulled down to its end stop, where nothing overshoots.
        const bool sprung = f != core::Index(core::StickFunction::Throttle);
        Ramp(f, start, sprung ? -timing_.overshoot : 0);
        if (sprung && timing_.overshoot > 0) paths_[f].push_back({start + kMoveTime + kSettleTime, 0});
        if (dragged_) {
            Ramp(core::Index(core::StickFunction::Pitch), start, 0);
            dragged_ = false;
        }
    }

    static double Position(const std::vector<Point>& path, core::SampleTime now) {
        if (path.empty() || now <= path.front().at) return path.empty() ? 0 : path.front().position;
        for (std::size_t i = 1; i < path.size(); ++i) {
            if (now < path[i].at) {
                const double share = std::chrono::duration<double>(now - path[i - 1].at) /
                                     std::chrono::duration<double>(path[i].at - path[i - 1].at);
                return path[i - 1].position + share * (path[i].position - path[i - 1].position);
            }
        }
        return path.back().position;
    }

    const PersonTiming timing_;
    std::array<std::vector<Point>, 4> paths_;
    std::optional<std::size_t> out_;  // the stick held out for the prompt before
    bool rolled_ = false;
    bool dragged_ = false;
};
