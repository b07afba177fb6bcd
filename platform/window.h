#pragma once

#include <windows.h>

#include <vector>

#include "platform/message_hook.h"

namespace platform {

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
    Window() = default;

    // Registers the class once per process and creates the window with `this` as its object.
    void CreateHandle(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width,
                      int height, HWND owner, HICON classIcon = nullptr);
    void DestroyHandle();

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    std::vector<MessageHook*> hooks_;
};

}  // namespace platform
