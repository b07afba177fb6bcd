#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A notification area of the test's own, in front of the shell's: while it lives, Shell_NotifyIcon calls reach
// it instead of the shell's, so a test sees every call a program makes and chooses the shell's answer.
class FakeNotificationArea {
public:
    explicit FakeNotificationArea(bool answer);
    FakeNotificationArea(const FakeNotificationArea&) = delete;
    FakeNotificationArea& operator=(const FakeNotificationArea&) = delete;
    ~FakeNotificationArea();

    // Whether Shell_NotifyIcon now finds this one before the shell's own.
    bool InFront() const;
    // The calls made for `iconWindow` so far, in order: "NIM_ADD", "NIM_MODIFY", "NIM_DELETE".
    std::vector<std::string> CallsFor(HWND iconWindow) const;

private:
    struct Call {
        HWND iconWindow;
        std::string message;
    };
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Serve(HANDLE ready);

    const bool answer_;
    HWND window_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::thread thread_;
};

}  // namespace e2e
