#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "core/placement.h"

namespace platform {

// The system's monitors in enumeration order, listed at start-up and again after each display change.
class Screen {
public:
    Screen();
    static Screen& Instance();

    // The display changed: monitor handles may have gone stale.
    void Refresh();

    int MonitorCount() const { return static_cast<int>(monitors_.size()); }
    HMONITOR Monitor(int index) const { return monitors_[static_cast<size_t>(index)]; }
    // Asks the system afresh: work area and primary flag may change while the program runs. None for a
    // monitor that the system can no longer describe.
    static std::optional<core::Monitor> Describe(HMONITOR monitor);
    // The monitors that the system can describe, in list order.
    std::vector<core::Monitor> DescribeAll() const;

private:
    std::vector<HMONITOR> monitors_;
};

core::Rect ToRect(const RECT& rect);

}  // namespace platform
