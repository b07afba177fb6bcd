// The up-down half of SpinEdit: the native control draws the buttons and their pressed state,
// while the steps and their repeat schedule are ours.
#include "platform/spin_edit.h"

#include <commctrl.h>
#include <windowsx.h>

#include "core/button_repeat.h"

namespace platform {

namespace {

// Far from the small ids that the up-down uses for its own timers.
constexpr UINT_PTR kRepeatTimer = 0x5E17;

}  // namespace

LRESULT CALLBACK SpinEdit::UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, UpDownProc, id);
        reinterpret_cast<SpinEdit*>(self)->upDown_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return reinterpret_cast<SpinEdit*>(self)->HandleUpDownMessage(message, wParam, lParam);
}

LRESULT SpinEdit::HandleUpDownMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const LRESULT result = DefSubclassProc(upDown_, message, wParam, lParam);
            if (const int button = ButtonAt(lParam)) {
                PressButton(button);
            }
            return result;
        }
        case WM_MOUSEMOVE:
            if (heldButton_ != 0) {
                cursorOnHeldButton_ = ButtonAt(lParam) == heldButton_;
            }
            break;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            ReleaseButton();
            break;
        case WM_TIMER:
            if (wParam == kRepeatTimer) {
                RepeatStep();
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            StepByWheel(wParam);
            return 0;
    }
    return DefSubclassProc(upDown_, message, wParam, lParam);
}

int SpinEdit::ButtonAt(LPARAM point) const {
    RECT client{};
    GetClientRect(upDown_, &client);
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    if (!PtInRect(&client, at)) {
        return 0;
    }
    return at.y < (client.top + client.bottom) / 2 ? +1 : -1;
}

void SpinEdit::PressButton(int direction) {
    if (GetFocus() != edit_) {
        SetFocus(edit_);
    }
    if (GetCapture() != upDown_) {
        SetCapture(upDown_);
    }
    heldButton_ = direction;
    cursorOnHeldButton_ = true;
    repeats_ = 0;
    Step(direction);
    // The change handler may have taken the button away (disabled the control, say).
    if (heldButton_ != 0) {
        SetTimer(upDown_, kRepeatTimer, static_cast<UINT>(core::DelayBeforeRepeat(1).count()), nullptr);
    }
}

void SpinEdit::RepeatStep() {
    if (heldButton_ == 0) {
        KillTimer(upDown_, kRepeatTimer);
        return;
    }
    ++repeats_;
    // Off the button the schedule keeps running, as the steps resume when the cursor comes back.
    if (cursorOnHeldButton_) {
        Step(heldButton_);
    }
    if (heldButton_ != 0) {
        SetTimer(upDown_, kRepeatTimer, static_cast<UINT>(core::DelayBeforeRepeat(repeats_ + 1).count()), nullptr);
    }
}

void SpinEdit::ReleaseButton() {
    if (heldButton_ != 0) {
        heldButton_ = 0;
        KillTimer(upDown_, kRepeatTimer);
    }
}

}  // namespace platform
