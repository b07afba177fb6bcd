/*
 * Runs the message loop and owns the forms, behind a zero-size top-level window that stands for
 * the program. Run waits for messages and ProcessMessages drains those already queued; both pass
 * them to Dispatch, which offers them to the main form's keyboard navigation first. `terminated_`
 * ends Run, and is set by WM_QUIT or by the end of the session.
 */
#include "platform/application.h"

#include <commctrl.h>

#include "core/error_text.h"
#include "core/exception.h"
#include "platform/form.h"
#include "platform/system_error.h"

namespace platform {

namespace {
Application* instance = nullptr;
}

Application::Application() : Window(static_cast<ErrorHandler&>(*this)) {
    instance = this;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    CreateHandle(L"TApplication", 0, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0,
                 0, nullptr, icon);
}

Application::~Application() {
    // The forms go while `instance` is still set, so that their destructors can call Instance().
    DestroyForms();
    instance = nullptr;
}

// Valid only while the Application object lives; there is no null check.
Application& Application::Instance() { return *instance; }

void Application::SetTitle(const std::wstring& title) {
    title_ = title;
    SetWindowTextW(Handle(), title_.c_str());
}

void Application::ShowMainForm() {
    if (!mainForm_) {
        return;
    }
    Restore();
    mainForm_->Show();
}

void Application::HideMainForm() {
    if (mainForm_) {
        mainForm_->Hide();
    }
    ShowWindow(Handle(), SW_HIDE);
}

void Application::Run() {
    if (ShowMainFormOnRun && mainForm_) {
        mainForm_->Show();
    }
    while (!terminated_) {
        MSG message;
        // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            terminated_ = true;
            break;
        }
        Dispatch(message);
    }
}

void Application::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            terminated_ = true;
            // Put back for the loop that waits for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Dispatch(message);
    }
}

bool Application::Dispatch(MSG& message) {
    // Tab, the arrow keys and the space bar move and act among the main window's controls.
    if (mainForm_ && mainForm_->Handle() && IsDialogMessageW(mainForm_->Handle(), &message)) {
        return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

// An EAbort ends the action without a message; other exceptions are shown in a box.
void Application::HandleException(std::exception_ptr error) {
    std::wstring text;
    try {
        std::rethrow_exception(error);
    } catch (const core::EAbort&) {
        return;
    } catch (const std::exception& e) {
        text = Widen(e.what());
    } catch (...) {
        text = L"Unknown error";
    }
    MessageBoxW(Handle(), core::WithFullStop(text).c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

// Destroys the last form first. `mainForm_` is cleared before its form goes, so that a message
// arriving during the destruction does not reach a dying form.
void Application::DestroyForms() {
    while (!forms_.empty()) {
        if (forms_.back().get() == mainForm_) {
            mainForm_ = nullptr;
        }
        forms_.pop_back();
    }
}

LRESULT Application::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Closing is left to the main form. Returning 0 keeps the default handling from destroying
    // this window.
    case WM_CLOSE:
        if (mainForm_) {
            mainForm_->Close();
        }
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // A zero wParam means that the session goes on after all.
        if (wParam) {
            terminated_ = true;
            // This message is sent, and GetMessage does not return for sent ones: wake the loop to end it.
            PostMessageW(Handle(), WM_NULL, 0, 0);
        }
        return 0;
    case WM_SETFOCUS:
        // Activating the taskbar button activates the main window.
        if (mainForm_ && IsWindowVisible(mainForm_->Handle()) && IsWindowEnabled(mainForm_->Handle())) {
            SetFocus(mainForm_->Handle());
        }
        return 0;
    default:
        return Window::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace platform
