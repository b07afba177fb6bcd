#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/adapter_reading.h"
#include "core/config_report.h"
#include "core/movement_detector.h"
#include "core/setup_solver.h"
#include "core/stick_rest.h"

namespace core {

// What the guided setup asks of the face that drives it, in the order given.
struct SendOptions {
    enum class Purpose { Neutral, Solved, SolvedAgain, Restore };
    AdapterOptions options;
    Purpose purpose;
};
enum class SetupPrompt { Rest, Move };  // "sticks centred, throttle down"; move `function` its way
struct ShowPrompt {
    SetupPrompt prompt;
    StickFunction function;  // with Move
    int check;               // 0 while finding the functions, then the check's number
};
struct FunctionSeen {
    StickFunction function;
    SeenMovement movement;
};
enum class TryAgainReason { SeveralAxes, AxisTaken };
struct TryAgain {
    TryAgainReason reason;
};
struct SetupDone {
    AdapterOptions options;  // as sent last
    AdapterReading reading;  // the one the check confirmed
    int checks;
};
enum class SetupFailure { Cancelled, TimedOut, Unplugged, Unreachable, NoReadingFits };
struct SetupFailed {
    SetupFailure reason;
    std::string order;  // with Unreachable, e.g. "TAER"
};
using SetupEvent = std::variant<SendOptions, ShowPrompt, FunctionSeen, TryAgain, SetupDone, SetupFailed>;

// The guided setup as both faces run it: the neutral configuration (no swaps, no inversions, the first
// button channel kept) shows the radio's own order; the sticks at rest, then roll, pitch, throttle and yaw
// once each; the options solved under the reading assumed and sent; the four once more as a check. A check
// that shows another reading solves again under the first reading that fits everything seen, sends and
// checks again. Every failure but an unplug sends the configuration saved before the setup began.
class SetupSequence {
public:
    SetupSequence(const AdapterOptions& saved, SetupTarget target, std::optional<AdapterReading> knownReading);

    std::vector<SetupEvent> Start(SampleTime now);
    std::vector<SetupEvent> Sample(std::span<const AxisValue> axes, SampleTime now);
    std::vector<SetupEvent> Tick(SampleTime now);
    std::vector<SetupEvent> Cancel();
    std::vector<SetupEvent> Unplugged();

    bool Finished() const { return phase_ == Phase::Finished; }
    // How far the stick asked for is on its way, 0 to 1; 0 when no movement is asked for.
    double Progress() const { return phase_ == Phase::Moving ? detector_->Progress() : 0; }

private:
    enum class Phase { TakingRest, Returning, Moving, Finished };

    void BeginPass(std::vector<SetupEvent>& events, SampleTime now);
    void BeginMove(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now);
    void Return(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now);
    void TakeMovement(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now,
                      const Detection& detection);
    void EndPass(std::vector<SetupEvent>& events, SampleTime now);
    void Send(std::vector<SetupEvent>& events, const OptionBits& bits);
    void Fail(std::vector<SetupEvent>& events, SetupFailure reason, std::string order = {});

    const AdapterOptions saved_;
    const SetupTarget target_;
    std::vector<AdapterReading> candidates_;  // the readings that fit everything seen, the one assumed first
    Phase phase_ = Phase::TakingRest;
    SampleTime phaseStart_{0};
    int pass_ = 0;
    std::size_t step_ = 0;
    SeenFunctions raw_{};
    SeenFunctions seen_{};
    OptionBits bits_{};
    RestTaker restTaker_;
    std::vector<AxisValue> rest_;
    std::optional<MovementDetector> detector_;
};

}  // namespace core
