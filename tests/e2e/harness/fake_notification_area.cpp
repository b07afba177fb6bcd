#include "harness/fake_notification_area.h"

#include <shellapi.h>

namespace e2e {

namespace {

constexpr wchar_t kShellClass[] = L"Shell_TrayWnd";

std::string MessageName(ULONG_PTR message) {
    switch (message) {
    case NIM_ADD:
        return "NIM_ADD";
    case NIM_MODIFY:
        return "NIM_MODIFY";
    case NIM_DELETE:
        return "NIM_DELETE";
    default:
        return "message " + std::to_string(message);
    }
}

}  // namespace

FakeNotificationArea::FakeNotificationArea(bool answer) : answer_(answer) {
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] { Serve(ready); });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

FakeNotificationArea::~FakeNotificationArea() {
    if (window_) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
    thread_.join();
    UnregisterClassW(kShellClass, GetModuleHandleW(nullptr));
}

bool FakeNotificationArea::InFront() const { return window_ && FindWindowW(kShellClass, nullptr) == window_; }

std::vector<std::string> FakeNotificationArea::CallsFor(HWND iconWindow) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> calls;
    for (const Call& call : calls_) {
        if (call.iconWindow == iconWindow) {
            calls.push_back(call.message);
        }
    }
    return calls;
}

// The window is made and served on a thread of its own: a program's call waits for the answer, and the test's
// thread is busy waiting for the program.
void FakeNotificationArea::Serve(HANDLE ready) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kShellClass;
    RegisterClassW(&windowClass);
    // Topmost and new, so it stands before the shell's taskbar in the window order that the lookup follows.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kShellClass, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    SetEvent(ready);
    MSG message;
    while (window_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK FakeNotificationArea::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<FakeNotificationArea*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COPYDATA: {
        // Shell_NotifyIcon names the call in dwData and the icon's window in wParam.
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::lock_guard lock(self->mutex_);
        self->calls_.push_back({reinterpret_cast<HWND>(wParam), MessageName(data->dwData)});
        return self->answer_;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace e2e
