/*
 * Keeps the handles of the monitors the system lists and describes one on request by its bounds,
 * work area and primary flag. The constructor registers the object that Instance() returns, so a
 * Screen must be created before anyone asks for it.
 */
#include "platform/screen.h"

namespace platform {

namespace {
Screen* instance = nullptr;

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
    // Returning TRUE keeps the enumeration going to the next monitor.
    return TRUE;
}
}  // namespace

Screen::Screen() {
    instance = this;
    Refresh();
}

void Screen::Refresh() {
    monitors_.clear();
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors_));
}

Screen& Screen::Instance() { return *instance; }

core::Rect ToRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

std::optional<core::Monitor> Screen::Describe(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A handle can go stale when a monitor is removed after the last Refresh(). DescribeAll()
    // skips such a handle, so its list may be shorter than the stored one.
    if (!GetMonitorInfoW(monitor, &info)) {
        return std::nullopt;
    }
    return core::Monitor{ToRect(info.rcMonitor), ToRect(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

std::vector<core::Monitor> Screen::DescribeAll() const {
    std::vector<core::Monitor> described;
    for (HMONITOR monitor : monitors_) {
        if (const std::optional<core::Monitor> one = Describe(monitor)) {
            described.push_back(*one);
        }
    }
    return described;
}

}  // namespace platform
