#pragma once

#include <windows.h>

#include <functional>

#include "platform/control_design.h"
#include "platform/form.h"

namespace platform {

// A two-state check box; it takes its new state first and then raises OnClick.
class CheckBox {
public:
    CheckBox(Form& parent, const ControlDesign& design);
    CheckBox(const CheckBox&) = delete;
    CheckBox& operator=(const CheckBox&) = delete;

    HWND Handle() const { return handle_; }
    bool Checked() const;
    void SetEnabled(bool enabled);

    std::function<void(CheckBox& sender)> OnClick;

private:
    HWND handle_;
};

}  // namespace platform
