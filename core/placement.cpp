#include "core/placement.h"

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
    int start = targetStart + windowStart - currentStart;
    if (start + windowLength > targetStart + targetLength) {
        start = targetStart + targetLength - windowLength;
    }
    return start;
}

}  // namespace

Point MoveToMonitor(const Rect& window, const Rect& current, const Rect& target) {
    return {MoveAlong(window.left, window.Width(), current.left, target.left, target.Width()),
            MoveAlong(window.top, window.Height(), current.top, target.top, target.Height())};
}

}  // namespace core
