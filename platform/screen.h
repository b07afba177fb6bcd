#pragma once

#include <windows.h>

#include <vector>

#include "core/placement.h"

namespace platform {

// The system's monitors, listed once at start-up in enumeration order.
class Screen {
public:
    Screen();
    static Screen& Instance();

    int MonitorCount() const { return static_cast<int>(monitors_.size()); }
    HMONITOR Monitor(int index) const { return monitors_[static_cast<size_t>(index)]; }
    // Asks the system afresh: work area and primary flag may change while the program runs.
    static core::Monitor Describe(HMONITOR monitor);
    std::vector<core::Monitor> DescribeAll() const;

private:
    std::vector<HMONITOR> monitors_;
};

core::Rect ToRect(const RECT& rect);

}  // namespace platform
