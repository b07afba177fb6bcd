/*
 * Turns a design record into a hidden, fixed-frame top-level window and manages its closing,
 * showing, placing and keyboard focus. Messages enter through HandleMessage, where a registered
 * message handler comes first, control notifications go to the listener of their window, and the
 * rest falls to the built-in cases or the base class. Deactivation and display changes leave state
 * behind, the last focused control and a flag, which a later activation or showing uses.
 */
#include "platform/form.h"

#include <exception>
#include <utility>

#include "platform/screen.h"
#include "platform/system_error.h"

namespace platform {

namespace {
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
}  // namespace

Form::Form(FormHost& host, const FormDesign& design)
    : Window(host),
      host_(host),
      font_(CreateFontW(design.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        design.fontName)) {
    if (!font_) {
        throw SystemError("Font cannot be created");
    }
    // The frame is added around the client area, so left and top turn negative and only the
    // differences give the outer size. With a border of 3 pixels, a client width of 300 becomes -3
    // to 303, which is 306.
    RECT outer{0, 0, design.clientWidth, design.clientHeight};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    CreateHandle(design.className, kExStyle, kStyle, design.left, design.top, outer.right - outer.left,
                 outer.bottom - outer.top, host_.OwnerHandle(),
                 LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    SetWindowTextW(Handle(), design.caption);
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

// Done in the body, while the handler maps still exist, because messages sent during the
// destruction can still arrive in HandleMessage.
Form::~Form() { DestroyHandle(); }

void Form::FinishCreate() {
    if (!OnCreate) {
        return;
    }
    try {
        OnCreate(*this);
    } catch (...) {
        host_.HandleException(std::current_exception());
    }
}

bool Form::IsMainForm() const { return host_.MainForm() == this; }

void Form::Close() {
    bool canClose = true;
    if (OnCloseQuery) {
        OnCloseQuery(*this, canClose);
    }
    if (!canClose) {
        return;
    }
    // Neither branch destroys the window. The main form only asks the message loop to end, and
    // another form is hidden and can be shown again.
    if (IsMainForm()) {
        host_.Terminate();
    } else {
        Hide();
    }
}

void Form::Show() {
    // Read before ShowWindow changes it: both the placing, done while the form is still hidden,
    // and the focus step at the end depend on the earlier state.
    const bool wasHidden = !Visible();
    if (wasHidden && IsMainForm()) {
        ApplyMonitorRule();
    }
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Activated on its way up, while still hidden, it took no focus then.
    if (wasHidden && GetActiveWindow() == Handle()) {
        FocusActiveControl();
    }
}

void Form::ApplyMonitorRule() {
    Screen& screen = Screen::Instance();
    if (screen.MonitorCount() == 0) {
        return;
    }
    const HMONITOR target = screen.Monitor(0);
    const HMONITOR current = MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST);
    RECT window;
    GetWindowRect(Handle(), &window);
    // The display flag is cleared as it is read, so a display change counts for one placing only.
    // The early return above leaves it set for the next showing.
    const core::Point placed = core::PlaceForShowing(ToRect(window), current == target, Screen::Describe(current),
                                                     Screen::Describe(target), std::exchange(displayChanged_, false));
    if (placed != core::Point{window.left, window.top}) {
        SetWindowPos(Handle(), nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Form::SetTop(int top) {
    RECT window;
    GetWindowRect(Handle(), &window);
    SetWindowPos(Handle(), nullptr, window.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetLeft(int left) {
    RECT window;
    GetWindowRect(Handle(), &window);
    SetWindowPos(Handle(), nullptr, left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Form::ActiveControl() const {
    // A hidden form has none: keys must never reach controls that nobody sees.
    if (!Visible()) {
        return nullptr;
    }
    const HWND focus = GetFocus();
    if (focus && IsChild(Handle(), focus)) {
        return focus;
    }
    // While the focus is elsewhere, the control remembered at the last deactivation stands in,
    // unless it is disabled by now.
    return activeControl_ && IsWindowEnabled(activeControl_) ? activeControl_ : nullptr;
}

void Form::FocusActiveControl() {
    if (!Visible()) {
        return;
    }
    HWND control = ActiveControl();
    if (!control) {
        // With no starting control, the search begins at the first tab stop. Its result is still
        // checked below, since a disabled window cannot usefully take the focus.
        control = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    }
    if (control && IsWindowEnabled(control)) {
        SetFocus(control);
    }
}

void Form::SetTabOrder(const std::vector<HWND>& controls) {
    // Tab follows the z-order of the child windows, so each control is placed directly beneath the
    // one before it. For A, B, C, A goes to the top, B under A and C under B.
    HWND previous = HWND_TOP;
    for (const HWND control : controls) {
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
    }
}

void Form::ListenTo(HWND control, std::function<void(WORD)> listener) { listeners_[control] = std::move(listener); }

void Form::SetMessageHandler(UINT message, std::function<void(Message&)> handler) {
    messageHandlers_[message] = std::move(handler);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto handler = messageHandlers_.find(message); handler != messageHandlers_.end()) {
        Message record{message, wParam, lParam, 0};
        handler->second(record);
        return record.result;
    }
    switch (message) {
    case WM_COMMAND:
        // For a control, lParam is its window and the high word of wParam its notification code. A
        // menu choice carries no window, so it finds no listener here; a WM_COMMAND message
        // handler has to pick it up above.
        if (const auto listener = listeners_.find(reinterpret_cast<HWND>(lParam)); listener != listeners_.end()) {
            listener->second(HIWORD(wParam));
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    // The system uses the low four bits of the command itself, so they are masked off: 0xF022
    // still counts as SC_MINIMIZE, 0xF020.
    case WM_SYSCOMMAND:
        // The main form is minimised by minimising the application window, which owns it.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && IsMainForm()) {
            host_.Minimize();
            return 0;
        }
        break;
    case WM_DISPLAYCHANGE:
        Screen::Instance().Refresh();
        displayChanged_ = true;
        break;
    case WM_ACTIVATE:
        // On deactivation the focus may still be on a child, which makes this the moment to
        // remember it for the next activation.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus)) {
                activeControl_ = focus;
            }
        } else {
            FocusActiveControl();
        }
        // The system's default handling would put the focus on the form window itself, so the
        // message ends here.
        return 0;
    default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace platform
