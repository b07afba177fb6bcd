/*
 * Ties a Win32 window to a C++ object. `CreateHandle` passes `this` into the creation call,
 * `StaticWndProc` stores it in the window's user data at WM_NCCREATE and finds the object there
 * for later messages. `Dispatch` offers each of them to the hooks before the virtual
 * `HandleMessage`. WM_NCDESTROY cuts the link and clears `handle_`.
 */
#include "platform/window.h"

#include <algorithm>

#include "platform/system_error.h"

namespace platform {

// Derived parts are already gone here, so messages sent during destruction reach this class's
// `HandleMessage`. A class that must see its own WM_DESTROY calls `DestroyHandle` in its own
// destructor.
Window::~Window() { DestroyHandle(); }

// Keeps only the pointer: the hook must stay alive while it is listed.
void Window::AddHook(MessageHook& hook) { hooks_.push_back(&hook); }

void Window::RemoveHook(MessageHook& hook) { std::erase(hooks_, &hook); }

void Window::CreateHandle(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width,
                          int height, HWND owner, HICON classIcon) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Registering a name twice fails, so a second window reuses the class, and `classIcon` counts
    // only for the first.
    if (!GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = StaticWndProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = classIcon;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = className;
        if (!RegisterClassExW(&windowClass)) {
            throw SystemError("Window class cannot be registered");
        }
    }
    // `handle_` is set by WM_NCCREATE inside this call, so the result is only tested.
    if (!CreateWindowExW(exStyle, className, L"", style, x, y, width, height, owner, nullptr, instance, this)) {
        throw SystemError("Window cannot be created");
    }
}

void Window::DestroyHandle() {
    if (handle_) {
        DestroyWindow(handle_);
    }
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // A hook may remove itself (or another) while it runs: walk a copy.
    const std::vector<MessageHook*> hooks = hooks_;
    for (MessageHook* hook : hooks) {
        LRESULT result = 0;
        // The first hook to return true ends the walk, and its result is the answer.
        if (hook->HookMessage(message, wParam, lParam, result)) {
            return result;
        }
    }
    return HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->handle_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // known yet.
    if (!window) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->handle_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // No C++ exception may unwind through the system's frames: the loop's error handling takes it here.
    try {
        return window->Dispatch(message, wParam, lParam);
    } catch (...) {
        window->errors_.HandleException(std::current_exception());
        return 0;
    }
}

void SetControlEnabled(HWND control, bool enabled) {
    if ((IsWindowEnabled(control) != FALSE) != enabled) {
        EnableWindow(control, enabled);
    }
}

}  // namespace platform
