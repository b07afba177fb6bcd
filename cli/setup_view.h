#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/setup_sequence.h"

namespace tarvik {

// What `setup` shows: one line per prompt and per finding; on a terminal a movement's line also carries a
// bar of how far the stick has moved, redrawn in place. Once `out` fails (its reader, a pager, is gone), the
// line that failed and every later one go to `fallback`, without the bar.
class SetupView {
public:
    SetupView(std::ostream& out, std::ostream& fallback, bool terminal)
        : out_(&out), fallback_(fallback), terminal_(terminal) {}
    ~SetupView() { EndPrompt(); }

    void Prompt(const core::ShowPrompt& prompt);
    void Progress(double share);
    // While the rest prompt waits: what keeps it waiting ("channel 1 is not at rest"), on its line on a terminal,
    // else on a line of its own when it changes; empty once nothing does.
    void Unsettled(const std::string& note);
    void Line(const std::string& text);
    // Ends the line of a prompt still open, so that what another stream writes next starts a line of its own.
    void EndPrompt();

private:
    // Writes text; false when the output failed and the view turned to the fallback.
    bool Write(const std::string& text);
    void WriteLine(const std::string& text);

    std::ostream* out_;
    std::ostream& fallback_;
    bool terminal_;
    std::string prompt_;  // the prompt whose line is still open, on a terminal
    bool bar_ = false;    // that line carries the bar: it asks for a movement
    int shown_ = -1;      // the bar's length drawn last
    std::string note_;    // what keeps the rest prompt waiting, shown last
};

// The prompt in words: "roll right", "check: throttle up", "centre the sticks, throttle down", "flip the
// switches you want as buttons, or type s and Enter to skip".
std::string PromptText(const core::ShowPrompt& prompt);
// The axes (0 for channel 1) that keep the rest prompt waiting, in words; empty for none.
std::string UnsettledText(const std::vector<std::size_t>& axes);

}  // namespace tarvik
