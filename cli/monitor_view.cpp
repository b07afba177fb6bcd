/*
 * Turns status, channel and drop-count updates into output. Each setter stores what a redraw
 * needs; on a terminal Redraw then repaints the whole screen from the stored values, elsewhere the
 * setter prints just its own line, flushed so that a pipe sees it at once.
 */
#include "cli/monitor_view.h"

#include "cli/terminal_codes.h"
#include "core/channel_view.h"

namespace tarvik {

namespace {

std::string DroppedText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " read" : " reads") + " dropped: not an input report of this adapter";
}

}  // namespace

MonitorView::MonitorView(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {
    if (terminal_) out_ << kClearScreen;
}

void MonitorView::Status(const std::string& status) {
    status_ = status;
    // Values and drop count belong to what was shown before, so a new status clears them.
    channels_ = {};
    dropped_ = 0;
    if (terminal_) {
        Redraw();
    } else {
        out_ << status << std::endl;
    }
}

void MonitorView::Channels(const core::ChannelState& state) {
    channels_ = state;
    if (terminal_) {
        Redraw();
    } else {
        out_ << core::ChannelLine(state) << std::endl;
    }
}

void MonitorView::Dropped(std::size_t count) {
    if (count == dropped_) return;
    dropped_ = count;
    if (terminal_) {
        Redraw();
    } else {
        out_ << DroppedText(count) << std::endl;
    }
}

void MonitorView::Redraw() {
    out_ << kHome << "tarvik-rc monitor: " << status_;
    if (dropped_ != 0) out_ << "; " << DroppedText(dropped_);
    out_ << kClearToLineEnd << "\n" << kClearToLineEnd << "\n";
    // Each line clears its own tail, so a shorter text leaves nothing of the longer one it
    // overwrites.
    for (const auto& line : core::ChannelScreen(channels_)) out_ << line << kClearToLineEnd << "\n";
    out_ << kClearBelow << std::flush;
}

}  // namespace tarvik
