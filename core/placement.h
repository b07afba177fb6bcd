#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace core {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Monitor {
    Rect bounds;    // the whole monitor
    Rect workArea;  // without the taskbar and other docked bars
    bool primary = false;
};

// The window's top-left corner so that its outer bottom-right corner meets the bottom-right corner of the
// first primary monitor's work area, in list order; without a primary monitor it keeps `designPosition`.
Point PlaceAtPrimaryWorkArea(const std::vector<Monitor>& monitors, int outerWidth, int outerHeight,
                             Point designPosition);

// Where the window goes when it is shown on `current` but belongs on `target`: the same offset from the
// target's top-left corner, pushed left and up where it would stick out past the target's right or bottom.
Point MoveToMonitor(const Rect& window, const Rect& current, const Rect& target);

// The monitor rule for a window going from hidden to visible. `target` is the first monitor of the list and
// `current` the one the window stands on (`onTarget` when they are the same), each as the system describes
// it now, or none when it cannot (a handle gone stale with a display change). A monitor that cannot be
// described is never a target: the window stays. After a display change the window is also kept inside the
// target's work area, so that it does not show outside a screen that has shrunk.
Point PlaceForShowing(const Rect& window, bool onTarget, const std::optional<Monitor>& current,
                      const std::optional<Monitor>& target, bool displayChanged);

}  // namespace core
