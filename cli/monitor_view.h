#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "core/channel_state.h"

namespace tarvik {

// What `monitor` shows: on a terminal one screen redrawn in place (a status line above the channels), else
// plain lines, one per status change and one per input report.
class MonitorView {
public:
    MonitorView(std::ostream& out, bool terminal);

    void Status(const std::string& status);
    void Channels(const core::ChannelState& state);
    // Reads dropped for not being one whole input report: on a terminal beside the status, else one line
    // whenever the count grows.
    void Dropped(std::size_t count);

private:
    void Redraw();

    std::ostream& out_;
    const bool terminal_;
    std::string status_;
    std::size_t dropped_ = 0;
    core::ChannelState channels_;
};

}  // namespace tarvik
