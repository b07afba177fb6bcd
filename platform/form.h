#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/form_host.h"
#include "platform/unique_handles.h"
#include "platform/window.h"

namespace platform {

// What the design of a form fixes: its class (the type's name), caption, place, inner size and font.
struct FormDesign {
    const wchar_t* className;
    const wchar_t* caption;
    int left, top;
    int clientWidth, clientHeight;
    const wchar_t* fontName;
    int fontHeight;  // negative: character height in pixels
};

// A message record for the form's own message handlers; `result` starts at 0.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// A top-level window with a fixed frame, owned by the application window, created hidden.
class Form : public Window {
public:
    Form(FormHost& host, const FormDesign& design);
    // The window goes before its font.
    ~Form() override;

    HFONT Font() const { return font_.Get(); }

    std::function<void(Form& sender)> OnCreate;
    std::function<void(Form& sender, bool& canClose)> OnCloseQuery;

    // Asks OnCloseQuery; a granted close of the main form ends the application.
    void Close();
    // Makes the form visible (monitor rule first when it was hidden) and brings it to the top.
    void Show();
    void Hide() { ShowWindow(Handle(), SW_HIDE); }
    bool Visible() const { return IsWindowVisible(Handle()) != FALSE; }
    void SetTop(int top);
    void SetLeft(int left);

    // The control that has, or last had, the keyboard focus in this visible form, or none.
    HWND ActiveControl() const;

    // Tab moves through these controls in this order.
    void SetTabOrder(const std::vector<HWND>& controls);

    // Notifications (WM_COMMAND) from a child control go to its listener.
    void ListenTo(HWND control, std::function<void(WORD notification)> listener);
    // A message handler replaces the default handling of its message.
    void SetMessageHandler(UINT message, std::function<void(Message&)> handler);

protected:
    // Runs OnCreate once the whole design has loaded; an error there is shown like one in the loop.
    void FinishCreate();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsMainForm() const;
    void ApplyMonitorRule();
    void FocusActiveControl();

    FormHost& host_;
    UniqueFont font_;
    HWND activeControl_ = nullptr;
    bool displayChanged_ = false;  // since the monitor rule last ran
    std::map<HWND, std::function<void(WORD)>> listeners_;
    std::map<UINT, std::function<void(Message&)>> messageHandlers_;
};

}  // namespace platform
