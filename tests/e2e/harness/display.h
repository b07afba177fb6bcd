#pragma once

#include <windows.h>

namespace e2e {

// Resizes the (virtual) screen while programs run, as a change of the display settings does, and puts the
// size that it found back when it goes.
class ScreenSizeChange {
public:
    explicit ScreenSizeChange(SIZE size);
    ScreenSizeChange(const ScreenSizeChange&) = delete;
    ScreenSizeChange& operator=(const ScreenSizeChange&) = delete;
    ~ScreenSizeChange();

    bool Applied() const { return applied_; }
    SIZE Original() const { return original_; }

private:
    SIZE original_;
    bool applied_ = false;
};

// The screen's size in pixels as this process sees it.
SIZE ScreenSize();

// Wine hands the new work area to a process only after some new process has started: start one.
void StartAnyProcess();

}  // namespace e2e
