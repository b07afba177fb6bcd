#pragma once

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

private:
    void Redraw();

    std::ostream& out_;
    const bool terminal_;
    std::string status_;
    core::ChannelState channels_;
};

}  // namespace tarvik
