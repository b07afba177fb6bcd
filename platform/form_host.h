#pragma once

#include <windows.h>

#include "platform/window.h"

namespace platform {

class Form;

// What a form needs of the application object that owns it.
class FormHost : public ErrorHandler {
public:
    // The window that owns the forms and alone carries the taskbar button.
    virtual HWND OwnerHandle() const = 0;
    virtual Form* MainForm() const = 0;
    // Ends the message loop.
    virtual void Terminate() = 0;
    virtual void Minimize() = 0;

protected:
    ~FormHost() = default;
};

}  // namespace platform
