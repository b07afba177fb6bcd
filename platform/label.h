#pragma once

#include <windows.h>

#include "platform/control_design.h"
#include "platform/form.h"

namespace platform {

// A caption that takes the size of its text in the form's font.
class Label {
public:
    Label(Form& parent, const ControlDesign& design);
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    HWND Handle() const { return handle_; }
    void SetEnabled(bool enabled);

private:
    HWND handle_;
};

}  // namespace platform
