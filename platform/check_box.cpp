/*
 * Wraps a native auto check box as a child of a form. The system keeps the checked state and
 * Checked() asks for it; clicks come back through the form's WM_COMMAND listener to OnClick. The
 * control starts disabled.
 */
#include "platform/check_box.h"

#include "platform/system_error.h"

namespace platform {

CheckBox::CheckBox(Form& parent, const ControlDesign& design)
    : handle_(CreateWindowExW(0, L"BUTTON", design.caption,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX, design.left,
                              design.top, design.width, design.height, parent.Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {
    if (!handle_) {
        throw SystemError("Check box cannot be created");
    }
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent.Font()), FALSE);
    // The listener holds this object's address, so the check box must stay alive for as long as
    // its form can deliver notifications.
    parent.ListenTo(handle_, [this](WORD notification) {
        if (notification == BN_CLICKED && OnClick) {
            OnClick(*this);
        }
    });
}

bool CheckBox::Checked() const { return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetEnabled(bool enabled) { SetControlEnabled(handle_, enabled); }

}  // namespace platform
