/*
 * Computes top-left corners for a window from plain rectangles, without calling the system itself.
 * PlaceForShowing first carries the window over to the target monitor through MoveToMonitor, then,
 * after a display change, keeps the result inside the work area. MoveToMonitor treats the two axes
 * alike and separately, through MoveAlong.
 */
#include "core/placement.h"

#include <algorithm>

namespace core {

Point PlaceAtPrimaryWorkArea(const std::vector<Monitor>& monitors, int outerWidth, int outerHeight,
                             Point designPosition) {
    for (const Monitor& monitor : monitors) {
        if (monitor.primary) {
            return {monitor.workArea.right - outerWidth, monitor.workArea.bottom - outerHeight};
        }
    }
    return designPosition;
}

namespace {

int MoveAlong(int windowStart, int windowLength, int currentStart, int targetStart, int targetLength) {
    // Keeps the offset from the monitor's start: a window at 1800 on a monitor from 0 goes to 3720
    // on one from 1920.
    int start = targetStart + windowStart - currentStart;
    // With length 400 and a target ending at 3200, 3720 would stick out, so the start becomes
    // 2800.
    if (start + windowLength > targetStart + targetLength) {
        start = targetStart + targetLength - windowLength;
    }
    return start;
}

// The start that keeps [start, start + length) inside [areaStart, areaEnd), as far as it fits.
int KeepInside(int start, int length, int areaStart, int areaEnd) {
    if (start + length > areaEnd) {
        start = areaEnd - length;
    }
    // Checked last, so that a window longer than the area lines up with its start and loses its
    // far end instead.
    return start < areaStart ? areaStart : start;
}

}  // namespace

Point MoveToMonitor(const Rect& window, const Rect& current, const Rect& target) {
    return {MoveAlong(window.left, window.Width(), current.left, target.left, target.Width()),
            MoveAlong(window.top, window.Height(), current.top, target.top, target.Height())};
}

Point PlaceForShowing(const Rect& window, bool onTarget, const std::optional<Monitor>& current,
                      const std::optional<Monitor>& target, bool displayChanged) {
    Point placed{window.left, window.top};
    if (!target) {
        return placed;
    }
    // Without a described current monitor there is no offset to carry over.
    if (!onTarget && current) {
        placed = MoveToMonitor(window, current->bounds, target->bounds);
    }
    if (displayChanged) {
        // A work area never reaches past its monitor, even when the system still reports the old one's.
        const Rect& work = target->workArea;
        const Rect& bounds = target->bounds;
        const Rect area{std::max(work.left, bounds.left), std::max(work.top, bounds.top),
                        std::min(work.right, bounds.right), std::min(work.bottom, bounds.bottom)};
        // Works on the moved corner, so the move has to come first.
        placed = {KeepInside(placed.x, window.Width(), area.left, area.right),
                  KeepInside(placed.y, window.Height(), area.top, area.bottom)};
    }
    return placed;
}

}  // namespace core
