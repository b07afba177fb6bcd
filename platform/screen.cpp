#include "platform/screen.h"

namespace platform {

namespace {
Screen* instance = nullptr;

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
    return TRUE;
}
}  // namespace

Screen::Screen() {
    instance = this;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors_));
}

Screen& Screen::Instance() { return *instance; }

core::Rect ToRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

core::Monitor Screen::Describe(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        return {};
    }
    return {ToRect(info.rcMonitor), ToRect(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

std::vector<core::Monitor> Screen::DescribeAll() const {
    std::vector<core::Monitor> described;
    for (HMONITOR monitor : monitors_) {
        described.push_back(Describe(monitor));
    }
    return described;
}

}  // namespace platform
