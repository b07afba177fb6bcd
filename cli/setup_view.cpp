/*
 * Words the setup's prompts and keeps at most one prompt line open on a terminal. `prompt_` is
 * non-empty just while that line is open: Prompt sets it, Progress and Unsettled redraw it after a
 * carriage return, and Line and EndPrompt close it. Output goes through Write, whose first failure
 * turns the view to the fallback for good.
 */
#include "cli/setup_view.h"

#include <cmath>
#include <utility>

namespace tarvik {

namespace {

constexpr int kBarWidth = 20;

}  // namespace

std::string PromptText(const core::ShowPrompt& prompt) {
    // Indexed by core::Index of the function, so the order here has to follow that numbering.
    static constexpr const char* kMoves[] = {"roll right", "pitch forward (nose down)", "throttle up", "yaw right"};
    if (prompt.prompt == core::SetupPrompt::Switches) {
        return "flip the switches you want as buttons, or type s and Enter to skip";
    }
    const std::string text =
        prompt.prompt == core::SetupPrompt::Rest ? "centre the sticks, throttle down" : kMoves[core::Index(prompt.function)];
    return prompt.check > 0 ? "check: " + text : text;
}

std::string UnsettledText(const std::vector<std::size_t>& axes) {
    if (axes.empty()) return {};
    std::string channels;
    for (const std::size_t axis : axes) channels += (channels.empty() ? "" : ", ") + std::to_string(axis + 1);
    return axes.size() == 1 ? "channel " + channels + " is not at rest" : "channels " + channels + " are not at rest";
}

void SetupView::Prompt(const core::ShowPrompt& prompt) {
    EndPrompt();
    note_.clear();
    const std::string text = PromptText(prompt);
    if (!terminal_ || prompt.prompt == core::SetupPrompt::Switches) return WriteLine(text);
    prompt_ = text;
    bar_ = prompt.prompt == core::SetupPrompt::Move;
    // No bar has length -1, so Progress(0) draws the empty bar at once.
    shown_ = -1;
    if (bar_) return Progress(0);
    if (!Write(prompt_)) WriteLine(std::exchange(prompt_, {}));
}

void SetupView::Unsettled(const std::string& note) {
    if (note == note_) return;
    note_ = note;
    if (prompt_.empty()) {
        if (!note.empty()) WriteLine(note);
        return;
    }
    // Erased to the line's end: a shorter note leaves nothing of a longer one.
    if (!Write('\r' + prompt_ + (note.empty() ? "" : "  (" + note + ")") + "\033[K")) {
        // Emptying `prompt_` here stops later redraws: the fallback gets the prompt once, as a
        // plain line.
        WriteLine(std::exchange(prompt_, {}));
    }
}

void SetupView::Progress(double share) {
    if (prompt_.empty() || !bar_) return;
    // The share has to lie within 0 to 1, or one of the two string lengths goes negative. A share
    // of 0.52 gives 10 marks and 10 blanks; 0.53 gives 11.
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
    // A failure of the fallback itself counts as written, since there is nowhere further to turn.
    if (*out_ || out_ == &fallback_) return true;
    out_ = &fallback_;
    terminal_ = false;
    return false;
}

void SetupView::WriteLine(const std::string& text) {
    if (!Write(text + '\n')) Write(text + '\n');
}

}  // namespace tarvik
