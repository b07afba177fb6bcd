#pragma once

#include <ostream>
#include <string>

#include "core/setup_sequence.h"

namespace tarvik {

// What `setup` shows: one line per prompt and per finding; on a terminal a movement's line also carries a
// bar of how far the stick has moved, redrawn in place.
class SetupView {
public:
    SetupView(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
    ~SetupView() { EndPrompt(); }

    void Prompt(const core::ShowPrompt& prompt);
    void Progress(double share);
    void Line(const std::string& text);

private:
    void EndPrompt();

    std::ostream& out_;
    const bool terminal_;
    std::string prompt_;  // the prompt whose line is still open, on a terminal
    int shown_ = -1;      // the bar's length drawn last
};

// The prompt in words: "roll right", "check: throttle up", "centre the sticks, throttle down", "flip the
// switches you want as buttons, or press Enter to skip".
std::string PromptText(const core::ShowPrompt& prompt);

}  // namespace tarvik
