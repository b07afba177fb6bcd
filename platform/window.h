#pragma once

#include <windows.h>

#include <exception>
#include <vector>

#include "platform/message_hook.h"

namespace platform {

// Takes what escaped a window's message handling: no C++ exception may unwind through the system's frames.
class ErrorHandler {
public:
    virtual void HandleException(std::exception_ptr error) = 0;

protected:
    ~ErrorHandler() = default;
};

// A window of ours: one static procedure forwards every message to the object's HandleMessage.
// Hooks (tray icon, device controller) see each message first, in the order they were added.
class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return handle_; }

    void AddHook(MessageHook& hook);
    void RemoveHook(MessageHook& hook);

protected:
    explicit Window(ErrorHandler& errors) : errors_(errors) {}

    // Registers the class once per process and creates the window with `this` as its object.
    void CreateHandle(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width,
                      int height, HWND owner, HICON classIcon = nullptr);
    void DestroyHandle();

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    ErrorHandler& errors_;
    HWND handle_ = nullptr;
    std::vector<MessageHook*> hooks_;
};

// Switches a control's enabled state, leaving it alone when it already has that state.
void SetControlEnabled(HWND control, bool enabled);

}  // namespace platform
