#include "tools/demo-adapter/setup_follower.h"

#include <chrono>

#include "core/switch_finder.h"
#include "tests/linux/input_reports.h"

namespace {

// As the demo's sweep reads the options: the pair swapped first, the inversions on the axes reported.
constexpr core::AdapterReading kReading{core::SwapOrder::PairThenSingles, core::InvertSide::OutputAxis};
constexpr core::SampleTime kRead{1500};  // from the prompt expected to the move
constexpr core::SampleTime kHold{1800};  // from the move to letting go
constexpr core::SampleTime kStep = kRead + kHold;
constexpr core::SampleTime kGiveUp{8000};  // with no report after a part
constexpr core::SampleTime kFlip{700};
constexpr int kSwitchChannel = 8;

core::SampleTime At(double seconds) {
    return std::chrono::duration_cast<core::SampleTime>(std::chrono::duration<double>(seconds));
}

}  // namespace

void SetupFollower::Sent(const std::string& report, double seconds) {
    const core::SampleTime now = At(seconds);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(report[i]); };
    for (std::size_t bit = 0; bit < bits_.size(); ++bit) bits_[bit] = (byte(1) >> bit) & 1u;
    firstButtonChannel_ = byte(2);
    switch (part_) {
        case Part::None:
            if (byte(1) == 0) BeginPass(now, now);
            return;
        case Part::AfterPass:
            // The last stick is still held until passEnd_: the next part starts once it is let go.
            if (firstButtonChannel_ == core::kLookingFirstButtonChannel) return BeginSwitches(now);
            return BeginPass(now, std::max(now, passEnd_));
        case Part::Pass:
        case Part::Switches:
            return Stop();
    }
}

void SetupFollower::BeginPass(core::SampleTime now, core::SampleTime from) {
    if (!person_) person_.emplace(PersonTiming{});
    part_ = Part::Pass;
    partStart_ = from;
    prompted_ = 0;
    person_->Prompted(now, std::nullopt);  // hands off the sticks: the setup takes their rest first
}

void SetupFollower::BeginSwitches(core::SampleTime now) {
    person_->Prompted(now, std::nullopt);  // the check's last stick, found: let go
    part_ = Part::Switches;
    partStart_ = std::max(now, passEnd_) + kRead;
}

void SetupFollower::Stop() {
    part_ = Part::None;
    person_.reset();
    radio_.aux = {};
}

std::optional<std::string> SetupFollower::Report(double seconds) {
    if (part_ == Part::None) return std::nullopt;
    const core::SampleTime now = At(seconds);
    if (part_ == Part::Pass) {
        // Each function's move kStep after the one before, each let go kHold after its move.
        while (prompted_ < 8 && now >= partStart_ + kRead + (prompted_ / 2) * kStep + (prompted_ % 2) * kHold) {
            const bool move = prompted_ % 2 == 0;
            person_->Prompted(now, move ? std::optional(core::kStickFunctions[prompted_ / 2]) : std::nullopt);
            ++prompted_;
        }
        // The last stick is let go only once the next part's report has come: the setup asks for nothing before.
        if (prompted_ == 7) {
            part_ = Part::AfterPass;
            passEnd_ = partStart_ + kRead + 3 * kStep + kHold;
        }
    }
    if (part_ == Part::AfterPass) {
        if (now >= passEnd_ && prompted_ == 7) {
            person_->Prompted(now, std::nullopt);
            ++prompted_;
        }
        if (now >= passEnd_ + kGiveUp) Stop();
    }
    if (part_ == Part::Switches) {
        const auto flips = (now - partStart_) / kFlip;
        if (now >= partStart_ && flips < 3) radio_.aux[kSwitchChannel - 5] = flips % 2 == 0 ? 1 : -1;
    }
    if (part_ == Part::None) return std::nullopt;
    const auto sticks = person_->Sticks(now);
    for (std::size_t f = 0; f < sticks.size(); ++f) radio_.stick[f] = sticks[f];
    const auto channels = radio_.Channels();
    const auto axes = FakeAdapterAxes(channels, bits_, kReading, firstButtonChannel_);
    return InputReport(axes[0], axes[1], axes[2], axes[3], axes[4], FakeAdapterButtons(channels, firstButtonChannel_));
}
