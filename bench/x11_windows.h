#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <sys/types.h>

// The X display as the benchmark sees a program's top-level window: when it is mapped and unmapped, and the
// close request a window manager would send. Without a window manager a map is the window being shown.
class X11Windows {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;
    ~X11Windows();

    // The first window of process `pid` mapped before `deadline`, or 0.
    xcb_window_t WaitForMap(pid_t pid, Deadline deadline);
    // Whether `window` was unmapped before `deadline`.
    bool WaitForUnmap(xcb_window_t window, Deadline deadline);
    // WM_DELETE_WINDOW, as the title bar's close button sends it.
    void Close(xcb_window_t window);

private:
    xcb_generic_event_t* NextEvent(Deadline deadline);
    xcb_atom_t Atom(const char* name);
    pid_t PidOf(xcb_window_t window);

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};
