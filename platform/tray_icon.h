#pragma once

#include <windows.h>

#include "platform/form.h"
#include "platform/message_hook.h"
#include "platform/popup_menu.h"
#include "platform/unique_handles.h"
#include "platform/window.h"

namespace platform {

// The program's icon in the notification area, with its menu; it also hides the main form when the
// application is minimised and brings the form to the foreground whenever it is shown.
class TrayIcon : private Window {
public:
    explicit TrayIcon(Form& owner);
    ~TrayIcon() override;

    PopupMenu* PopupMenu = nullptr;
    bool LeftPopup = false;
    bool StartMinimized = false;
    bool MinimizeToTray = false;
    bool IconVisible = true;
    bool Enabled = true;

    // The owner's design has loaded: start in the tray when asked to.
    void Loaded();

    HWND WindowHandle() const { return Handle(); }

private:
    class ApplicationWatch : public MessageHook {
    public:
        explicit ApplicationWatch(TrayIcon& tray) : tray_(tray) {}
        bool HookMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    private:
        TrayIcon& tray_;
    };
    class FormWatch : public MessageHook {
    public:
        explicit FormWatch(TrayIcon& tray) : tray_(tray) {}
        bool HookMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    private:
        TrayIcon& tray_;
    };

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One call to the shell with the icon's one record. Its answer is not kept: it would only stop a later
    // call that the shell needs.
    void Notify(DWORD message);
    void ShowIcon();
    void HideIcon();
    void PopupAtCursor();

    Form& owner_;
    UniqueIcon icon_;
    UINT taskbarCreated_;
    // The program means to be in the tray: a shell that comes back (TaskbarCreated) gets the icon again.
    bool iconWanted_ = false;
    ApplicationWatch applicationWatch_{*this};
    FormWatch formWatch_{*this};
};

}  // namespace platform
