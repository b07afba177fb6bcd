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
#include "core/switch_finder.h"

namespace core {

// A stick on its usual way back to rest is not named; one that keeps the rest prompt waiting this long is.
inline constexpr SampleTime kUnsettledNamedAfter{1500};

// What the guided setup asks of the face that drives it, in the order given.
struct SendOptions {
    // LookForSwitches: the options solved, with the first button channel that shows every channel above 4;
    // Final: the options solved with the first button channel chosen or kept.
    enum class Purpose { Neutral, Solved, SolvedAgain, LookForSwitches, Final, Restore };
    AdapterOptions options;
    Purpose purpose;
};
// "sticks centred, throttle down"; move `function` its way; flip the switches wanted as buttons.
enum class SetupPrompt { Rest, Move, Switches };
struct ShowPrompt {
    SetupPrompt prompt;
    StickFunction function;  // with Move
    int check;               // the check's number; 0 while finding the functions and with Switches
};
struct FunctionSeen {
    StickFunction function;
    SeenMovement movement;
};
// The channels above 4 that moved like a switch so far, lowest first: the first is the one proposed as the
// first button channel.
struct SwitchesFound {
    std::vector<int> channels;
};
enum class TryAgainReason { SeveralAxes, AxisTaken };
struct TryAgain {
    TryAgainReason reason;
};
// How the first button channel was settled: the channel proposed taken, or the one saved kept because the
// user skipped the step or took no switch within kMovementTimeout of the step's start or the last change
// of the proposal.
enum class ButtonsChoice { Taken, Skipped, TimedOut };
struct SetupDone {
    AdapterOptions options;  // as sent last
    AdapterReading reading;  // the one the check confirmed
    int checks;
    ButtonsChoice buttons;
};
// SendFailed: the face could not send what was asked of it. NotSettled: reports came, but the sticks never came
// to rest (a hand still on them, a stick that drifts) within kMovementTimeout of the rest prompt.
enum class SetupFailure { Cancelled, TimedOut, NotSettled, Unplugged, Unreachable, NoReadingFits, SendFailed };
struct SetupFailed {
    SetupFailure reason;
    std::string order;                        // with Unreachable, e.g. "TAER"
    bool restored = true;                     // the configuration saved before was sent back; never after an unplug
    std::vector<std::size_t> unsettled = {};  // with NotSettled: the axes that kept the rest from being reached
};
using SetupEvent =
    std::variant<SendOptions, ShowPrompt, FunctionSeen, SwitchesFound, TryAgain, SetupDone, SetupFailed>;

// The guided setup as both faces run it: the neutral configuration (no swaps, no inversions, the first
// button channel kept, but never below 5 while the sticks are watched) shows the radio's own order; the
// sticks at rest, then roll, pitch, throttle and yaw once each; the options solved under the reading assumed
// and sent; the four once more as a check. A check that shows another reading solves again under the first
// reading that fits everything seen, sends and checks again. Last, an optional step: the switches the user
// flips are watched on the channels above 4, the lowest one proposed as the first button channel, which the
// user takes or skips. Every failure but an unplug sends the configuration saved before the setup began.
// The rest is taken once, with no option set; every later pass, and every attempt again, waits until the
// sticks are back at that rest as the options sent show it, so that a stick still held at the end of a
// move is never taken for rest. Time passes on the clock: a tick without a report counts the values last
// reported as held still, as a device that reports only on change holds them.
class SetupSequence {
public:
    SetupSequence(const AdapterOptions& saved, SetupTarget target, std::optional<AdapterReading> knownReading);

    std::vector<SetupEvent> Start(SampleTime now);
    std::vector<SetupEvent> Sample(const ChannelState& channels, SampleTime now);
    std::vector<SetupEvent> Tick(SampleTime now);
    // The face could not send the options asked for last: the configuration saved before is asked for
    // once, and the setup fails; when that is what could not be sent, it fails at once, not restored.
    std::vector<SetupEvent> SendFailed();
    // While the switches are watched: the proposal as the first button channel, or, with none yet, the
    // same as skipping; the first button channel saved kept.
    std::vector<SetupEvent> TakeSwitch();
    std::vector<SetupEvent> SkipSwitches();
    std::vector<SetupEvent> Cancel();
    std::vector<SetupEvent> Unplugged();

    bool Finished() const { return phase_ == Phase::Finished; }
    bool WatchingSwitches() const { return phase_ == Phase::Switches; }
    // How far the stick asked for is on its way, 0 to 1; 0 when no movement is asked for.
    double Progress() const { return phase_ == Phase::Moving ? detector_->Progress() : 0; }
    // While the rest prompt has waited kUnsettledNamedAfter or longer: the axes that keep it waiting, lowest
    // first; before the rest is taken, those that have not held still, later those not back at the rest.
    // Empty otherwise.
    std::vector<std::size_t> Unsettled(SampleTime now) const;

private:
    enum class Phase { TakingRest, Returning, Moving, Switches, Finished };

    std::vector<SetupEvent> Judge(SampleTime now);
    // What the values last reported mean in this phase; whether that decided the phase's next step.
    bool Follow(std::vector<SetupEvent>& events, SampleTime now);
    bool TimedOut(SampleTime now) const;
    bool RestReached(std::span<const AxisValue> axes);
    void BeginPass(std::vector<SetupEvent>& events, SampleTime now);
    void BeginMove(std::vector<SetupEvent>& events, SampleTime now);
    void Return(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now);
    void TakeMovement(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now,
                      const Detection& detection);
    void EndPass(std::vector<SetupEvent>& events, SampleTime now);
    void BeginSwitches(std::vector<SetupEvent>& events, SampleTime now);
    std::vector<SetupEvent> Finish(ButtonsChoice choice);
    void Send(std::vector<SetupEvent>& events, const OptionBits& bits);
    void Fail(std::vector<SetupEvent>& events, SetupFailure reason, std::string order = {});
    std::vector<std::size_t> UnsettledAxes() const;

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
    std::vector<AxisValue> neutralRest_;         // taken in the first pass
    std::vector<std::vector<AxisValue>> rests_;  // where the sticks may come back to in this pass
    std::vector<AxisValue> rest_;                // the one they came back to
    std::optional<ChannelState> last_;           // the values last reported
    bool restoring_ = false;                     // the configuration saved before was asked for
    std::optional<MovementDetector> detector_;
    std::optional<SwitchFinder> switches_;
};

}  // namespace core
