#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

// sway (SWAYSOCK) as the benchmark sees a program's top-level window: when it is shown (sway's "new" window
// event comes at the map) and closed, and the close request the title bar's button sends. The events come
// over sway's IPC socket as they happen, without polling.
class SwayWindows {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    using Window = std::int64_t;

    SwayWindows();
    SwayWindows(const SwayWindows&) = delete;
    SwayWindows& operator=(const SwayWindows&) = delete;
    ~SwayWindows();

    // The first window of process `pid` shown before `deadline`, or 0.
    Window WaitForMap(pid_t pid, Deadline deadline);
    // Whether `window` went (hidden or closed) before `deadline`.
    bool WaitForUnmap(Window window, Deadline deadline);
    // What `[con_id=N] kill` sends: the xdg close request.
    void Close(Window window);

private:
    struct Event {
        std::string change;
        Window window = 0;
        pid_t pid = 0;
    };
    // The next window event before `deadline`; false when there was none.
    bool NextEvent(Deadline deadline, Event& event);

    int events_;
    int commands_;
};
