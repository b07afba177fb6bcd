#include "cli/setup_view.h"

#include <cmath>
#include <utility>

namespace tarvik {

namespace {

constexpr int kBarWidth = 20;

}  // namespace

std::string PromptText(const core::ShowPrompt& prompt) {
    static constexpr const char* kMoves[] = {"roll right", "pitch forward (nose down)", "throttle up", "yaw right"};
    if (prompt.prompt == core::SetupPrompt::Switches) {
        return "flip the switches you want as buttons, or type s and Enter to skip";
    }
    const std::string text =
        prompt.prompt == core::SetupPrompt::Rest ? "centre the sticks, throttle down" : kMoves[core::Index(prompt.function)];
    return prompt.check > 0 ? "check: " + text : text;
}

void SetupView::Prompt(const core::ShowPrompt& prompt) {
    EndPrompt();
    const std::string text = PromptText(prompt);
    if (!terminal_ || prompt.prompt != core::SetupPrompt::Move) return WriteLine(text);
    prompt_ = text;
    shown_ = -1;
    Progress(0);
}

void SetupView::Progress(double share) {
    if (prompt_.empty()) return;
    const int length = static_cast<int>(std::lround(share * kBarWidth));
    if (length == shown_) return;
    shown_ = length;
    if (!Write('\r' + prompt_ + "  [" + std::string(length, '#') + std::string(kBarWidth - length, ' ') + ']')) {
        WriteLine(std::exchange(prompt_, {}));
    }
}

void SetupView::Line(const std::string& text) {
    EndPrompt();
    WriteLine(text);
}

void SetupView::EndPrompt() {
    if (prompt_.empty()) return;
    Write("\n");
    prompt_.clear();
}

bool SetupView::Write(const std::string& text) {
    *out_ << text << std::flush;
    if (*out_ || out_ == &fallback_) return true;
    out_ = &fallback_;
    terminal_ = false;
    return false;
}

void SetupView::WriteLine(const std::string& text) {
    if (!Write(text + '\n')) Write(text + '\n');
}

}  // namespace tarvik
