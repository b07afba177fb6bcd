#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Runs a command in the host's Linux shell (Wine starts Linux programs too) and waits for it to end. It
// sees the session's environment, so "$WINEPREFIX/drive_c/hidsim" is C:\hidsim.
void RunLinuxShell(const std::string& command);

// Stops the Linux-side tap of simulated device file n (SIGSTOP) for its lifetime: what the program writes
// to the device then stays in the FIFO, and a write that does not fit blocks the program's thread.
class PausedTap {
public:
    explicit PausedTap(int deviceFile);
    PausedTap(const PausedTap&) = delete;
    PausedTap& operator=(const PausedTap&) = delete;
    ~PausedTap() { Resume(); }

    // Fills the FIFO but for one byte, so that the next report written to it does not fit. The filler
    // reaches the log as all-zero reports once the tap goes on.
    void FillAllButOneByte();
    void Resume();

private:
    std::string pid_;
    std::string fifo_;
    bool paused_ = false;
};

}  // namespace e2e
