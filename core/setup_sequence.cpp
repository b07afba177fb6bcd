/*
 * Runs the guided setup as a state machine that finds out which axis and direction each stick
 * function has and which adapter options bring them to the target. In each pass the sticks rest
 * and then move one function at a time; the first pass, under neutral options, supplies the raw
 * movements from which options are solved. Later passes check the options sent and strike out
 * adapter readings that do not explain what was seen, until the target matches and the switch
 * search begins. Start comes first, then samples and ticks drive it. Each call returns events for
 * the caller to carry out in order, and failure ends in a restore of the saved options.
 */
#include "core/setup_sequence.h"

#include <algorithm>

namespace core {

namespace {

// Index of channel 5's inversion among the option bits.
constexpr std::size_t kRyBit = 4;

// While the sticks are watched their four channels must reach the axes: a first button channel of 3 or 4,
// as saved, would make throttle or yaw buttons, and their steps could never be seen.
double WhileSticksWatched(double firstButtonChannel) { return std::max(firstButtonChannel, 5.0); }

}  // namespace

SetupSequence::SetupSequence(const AdapterOptions& saved, SetupTarget target,
                             std::optional<AdapterReading> knownReading)
    : saved_(saved), target_(target) {
    // The known reading goes first because EndPass solves with the front candidate. The loop then
    // skips it, so it is not listed twice.
    if (knownReading) candidates_.push_back(*knownReading);
    for (const AdapterReading reading : kAdapterReadings) {
        if (!knownReading || reading != *knownReading) candidates_.push_back(reading);
    }
}

std::vector<SetupEvent> SetupSequence::Start(SampleTime now) {
    std::vector<SetupEvent> events;
    // Sends default option bits, so the first pass sees the movements before any solved option is
    // applied.
    events.push_back(
        SendOptions{{{}, WhileSticksWatched(saved_.firstButtonChannel)}, SendOptions::Purpose::Neutral});
    BeginPass(events, now);
    return events;
}

void SetupSequence::BeginPass(std::vector<SetupEvent>& events, SampleTime now) {
    phaseStart_ = now;
    step_ = 0;
    events.push_back(ShowPrompt{SetupPrompt::Rest, StickFunction::Roll, pass_});
    // The first pass has no rest to compare with and must take one from the samples. Later passes
    // predict it from that neutral rest and the bits just sent, once for each reading left.
    if (pass_ == 0) {
        phase_ = Phase::TakingRest;
        return;
    }
    // The reading is not known for sure yet: the sticks are back at rest where any reading left may show it.
    phase_ = Phase::Returning;
    rests_.clear();
    for (const AdapterReading reading : candidates_) rests_.push_back(RestUnder(neutralRest_, bits_, reading));
}

bool SetupSequence::RestReached(std::span<const AxisValue> axes) {
    const auto reached = std::find_if(rests_.begin(), rests_.end(),
                                      [&](const std::vector<AxisValue>& rest) { return BackAtRest(axes, rest); });
    if (reached == rests_.end()) return false;
    // The match is copied before rests_ is replaced, because `reached` points into rests_. From
    // then on the pass compares with this one rest only.
    rest_ = *reached;
    rests_ = {rest_};
    return true;
}

void SetupSequence::BeginMove(std::vector<SetupEvent>& events, SampleTime now) {
    phase_ = Phase::Moving;
    // From the rest itself, not from where the sticks are on their way back to it: a stick that springs
    // back past its centre has moved less than that from its rest.
    detector_.emplace(rest_, now);
    events.push_back(ShowPrompt{SetupPrompt::Move, kStickFunctions[step_], pass_});
}

void SetupSequence::Return(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now) {
    // If this sample already shows the sticks at rest, the next move is asked for at once, without
    // a rest prompt. Otherwise the wait gets a fresh timeout.
    if (RestReached(axes)) return BeginMove(events, now);
    phase_ = Phase::Returning;
    phaseStart_ = now;
    events.push_back(ShowPrompt{SetupPrompt::Rest, StickFunction::Roll, pass_});
}

std::vector<SetupEvent> SetupSequence::Sample(const ChannelState& channels, SampleTime now) {
    // Kept so that Tick can judge the latest channels again when no new sample arrives.
    last_ = channels;
    return Judge(now);
}

std::vector<SetupEvent> SetupSequence::Tick(SampleTime now) { return Judge(now); }

std::vector<SetupEvent> SetupSequence::Judge(SampleTime now) {
    std::vector<SetupEvent> events;
    // The order matters: a sample that Follow makes use of ends the call, so progress on the last
    // moment is not reported as a timeout. Before the first sample only the timeout is checked.
    if (phase_ == Phase::Finished || (last_ && Follow(events, now)) || !TimedOut(now)) return events;
    // The buttons are optional: waiting too long for them keeps the first button channel saved.
    if (phase_ == Phase::Switches) return Finish(ButtonsChoice::TimedOut);
    // Sticks that kept moving are not sticks left untouched: the user is to let go of them, not to move them.
    const bool resting = phase_ == Phase::TakingRest || phase_ == Phase::Returning;
    // Without a single sample there are no axes to name, so that case falls through to the plain
    // timeout.
    if (resting && last_) {
        // Collected before Fail, which sets the phase to Finished, while UnsettledAxes chooses its
        // source by the phase.
        std::vector<std::size_t> unsettled = UnsettledAxes();
        Fail(events, SetupFailure::NotSettled);
        // Relies on Fail adding SetupFailed as its last event.
        std::get<SetupFailed>(events.back()).unsettled = std::move(unsettled);
        return events;
    }
    Fail(events, SetupFailure::TimedOut);
    return events;
}

std::vector<std::size_t> SetupSequence::Unsettled(SampleTime now) const {
    const bool resting = phase_ == Phase::TakingRest || phase_ == Phase::Returning;
    // Gives nothing until the rest has been awaited for kUnsettledNamedAfter, so axes are not
    // named while the user is just letting go.
    if (!resting || !last_ || now - phaseStart_ < kUnsettledNamedAfter) return {};
    return UnsettledAxes();
}

std::vector<std::size_t> SetupSequence::UnsettledAxes() const {
    if (phase_ == Phase::TakingRest) return restTaker_.Unsettled();
    // Of the rests a reading left may show, the nearest: the one the fewest axes are away from.
    std::vector<std::size_t> fewest;
    for (const std::vector<AxisValue>& rest : rests_) {
        std::vector<std::size_t> away = AwayFromRest(last_->axes, rest);
        if (fewest.empty() || away.size() < fewest.size()) fewest = std::move(away);
    }
    return fewest;
}

// Returns true when the call is dealt with and Judge must not check the timeout, false when the
// phase is still waiting. Needs last_ to be set.
bool SetupSequence::Follow(std::vector<SetupEvent>& events, SampleTime now) {
    const std::span<const AxisValue> axes = last_->axes;
    switch (phase_) {
        case Phase::TakingRest:
            if (auto rest = restTaker_.Feed(axes, now)) {
                neutralRest_ = std::move(*rest);
                rests_ = {neutralRest_};
                // Must be set before BeginMove, which builds the detector from rest_.
                rest_ = neutralRest_;
                BeginMove(events, now);
                return true;
            }
            return false;
        case Phase::Returning:
            if (!RestReached(axes)) return false;
            BeginMove(events, now);
            return true;
        case Phase::Moving:
            TakeMovement(events, axes, now, detector_->Feed(axes, now));
            return true;
        case Phase::Switches:
            if (!switches_->Feed(*last_, now)) return false;
            // Restarts the wait, so the user gets the full timeout again after the finder reports
            // something.
            phaseStart_ = now;
            events.push_back(SwitchesFound{switches_->Found()});
            return true;
        case Phase::Finished:
            break;
    }
    return true;
}

bool SetupSequence::TimedOut(SampleTime now) const {
    if (phase_ == Phase::Moving) return detector_->Tick(now).kind == Detection::Kind::TimedOut;
    return now - phaseStart_ >= kMovementTimeout;
}

void SetupSequence::TakeMovement(std::vector<SetupEvent>& events, std::span<const AxisValue> axes, SampleTime now,
                                 const Detection& detection) {
    switch (detection.kind) {
        case Detection::Kind::Watching:
            return;
        case Detection::Kind::TimedOut:
            return Fail(events, SetupFailure::TimedOut);
        // The step is not advanced, so after the return to rest the same function is asked for
        // again.
        case Detection::Kind::SeveralAxes:
            events.push_back(TryAgain{TryAgainReason::SeveralAxes});
            return Return(events, axes, now);
        case Detection::Kind::Moved:
            break;
    }
    // Only the first step_ entries belong to this pass; those after them may still hold the
    // movements of the pass before.
    const bool taken = std::any_of(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(step_),
                                   [&](const SeenMovement& seen) { return seen.axis == detection.axis; });
    // An axis index outside the stick functions' range is turned down in the same way as one
    // already used.
    if (taken || detection.axis >= kStickFunctionCount) {
        events.push_back(TryAgain{TryAgainReason::AxisTaken});
        return Return(events, axes, now);
    }
    seen_[step_] = {detection.axis, detection.direction};
    events.push_back(FunctionSeen{kStickFunctions[step_], seen_[step_]});
    // While functions remain, the sticks must be back at rest before the next one is asked for;
    // after the last, the pass is evaluated.
    if (++step_ < kStickFunctionCount) return Return(events, axes, now);
    EndPass(events, now);
}

void SetupSequence::EndPass(std::vector<SetupEvent>& events, SampleTime now) {
    if (pass_ == 0) {
        // Kept from the neutral pass only. Every later solution starts from these movements, not
        // from those seen under options already sent.
        raw_ = seen_;
    } else if (seen_ == TargetSeen(target_)) {
        return BeginSwitches(events, now);
    } else {
        // Keeps the readings that predict exactly what was seen. The prediction uses the bits in
        // force during this pass, so it must run before Send replaces bits_.
        std::erase_if(candidates_, [&](AdapterReading reading) { return PredictSeen(raw_, bits_, reading) != seen_; });
        if (candidates_.empty()) return Fail(events, SetupFailure::NoReadingFits);
    }
    const auto solved = SolveOptions(raw_, target_, candidates_.front());
    if (const auto* refused = std::get_if<UnreachableOrder>(&solved)) {
        return Fail(events, SetupFailure::Unreachable, refused->order);
    }
    // Send comes before the increment because it tells Solved from SolvedAgain by pass_ being 0.
    // BeginPass comes last, as it needs the new pass number and the new bits to predict the rests.
    Send(events, std::get<OptionBits>(solved));
    ++pass_;
    BeginPass(events, now);
}

void SetupSequence::BeginSwitches(std::vector<SetupEvent>& events, SampleTime now) {
    phase_ = Phase::Switches;
    phaseStart_ = now;
    // The finder gets the same first button channel as the adapter is sent below, so both agree on
    // where the buttons begin.
    switches_.emplace(kLookingFirstButtonChannel);
    events.push_back(SendOptions{{bits_, kLookingFirstButtonChannel}, SendOptions::Purpose::LookForSwitches});
    events.push_back(ShowPrompt{SetupPrompt::Switches, StickFunction::Roll, 0});
}

std::vector<SetupEvent> SetupSequence::TakeSwitch() {
    if (phase_ != Phase::Switches) return {};
    // Confirming with nothing found counts as skipping. Taken therefore implies a found channel,
    // which Finish relies on when it reads the front one.
    return Finish(switches_->Found().empty() ? ButtonsChoice::Skipped : ButtonsChoice::Taken);
}

std::vector<SetupEvent> SetupSequence::SkipSwitches() {
    if (phase_ != Phase::Switches) return {};
    return Finish(ButtonsChoice::Skipped);
}

// Ends the setup with the solved bits. Unless a switch was taken, the first button channel is the
// saved one, without the minimum of 5 used while the sticks were watched.
std::vector<SetupEvent> SetupSequence::Finish(ButtonsChoice choice) {
    phase_ = Phase::Finished;
    const AdapterOptions options{
        bits_, choice == ButtonsChoice::Taken ? switches_->Found().front() : saved_.firstButtonChannel};
    return {SendOptions{options, SendOptions::Purpose::Final},
            SetupDone{options, candidates_.front(), pass_, choice}};
}

void SetupSequence::Send(std::vector<SetupEvent>& events, const OptionBits& bits) {
    // Stored as well as sent, since the next pass predicts rests and movements from these bits.
    bits_ = bits;
    // Channel 5 takes no part: its inversion stays as saved.
    bits_[kRyBit] = saved_.options[kRyBit];
    events.push_back(SendOptions{{bits_, WhileSticksWatched(saved_.firstButtonChannel)},
                                 pass_ == 0 ? SendOptions::Purpose::Solved : SendOptions::Purpose::SolvedAgain});
}

std::vector<SetupEvent> SetupSequence::Cancel() {
    std::vector<SetupEvent> events;
    // Once finished this does nothing, so a late cancel cannot undo options already sent as final.
    if (phase_ != Phase::Finished) Fail(events, SetupFailure::Cancelled);
    return events;
}

std::vector<SetupEvent> SetupSequence::Unplugged() {
    std::vector<SetupEvent> events;
    if (phase_ == Phase::Finished) return events;
    phase_ = Phase::Finished;
    // No restore is asked for, as there is no adapter left to send it to.
    events.push_back(SetupFailed{SetupFailure::Unplugged, {}, false});
    return events;
}

std::vector<SetupEvent> SetupSequence::SendFailed() {
    std::vector<SetupEvent> events;
    // If the send that failed was the restore itself, asking for another could repeat without end,
    // so only the failure is reported. Any other failed send, the final one included, leads to a
    // restore.
    if (restoring_) {
        phase_ = Phase::Finished;
        events.push_back(SetupFailed{SetupFailure::SendFailed, {}, false});
        return events;
    }
    Fail(events, SetupFailure::SendFailed);
    return events;
}

void SetupSequence::Fail(std::vector<SetupEvent>& events, SetupFailure reason, std::string order) {
    phase_ = Phase::Finished;
    // Set so that SendFailed can recognise a failure of the restore queued here.
    restoring_ = true;
    events.push_back(SendOptions{saved_, SendOptions::Purpose::Restore});
    events.push_back(SetupFailed{reason, std::move(order)});
}

}  // namespace core
