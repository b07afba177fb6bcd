#include "platform/tray_icon.h"

#include <shellapi.h>

#include <cassert>
#include <cstring>

#include "platform/application.h"

namespace platform {

namespace {

constexpr UINT kIconId = 1;
// Any message of the tray window's own range would do; this one is far from the WM_USER messages that
// system windows answer, in case one is ever sent here by mistake.
constexpr UINT kCallbackMessage = WM_USER + 0x400;
// The first, smallest layout of NOTIFYICONDATAA: every shell version takes it.
constexpr DWORD kNotifyIconDataSize = NOTIFYICONDATAA_V1_SIZE;

// An icon file: a 6-byte header, then one 16-byte entry per image that says where the image's bytes are.
constexpr DWORD kIconFileHeaderSize = 6;
constexpr DWORD kIconEntrySize = 16;
constexpr DWORD kEntryImageSizeOffset = 8;
constexpr DWORD kEntryImageOffsetOffset = 12;
constexpr DWORD kIconFormatVersion = 0x00030000;
constexpr int kTrayIconSize = 16;

// The tray image is kept as the bytes of an icon file with one image.
HICON LoadTrayIcon() {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC resource = FindResourceW(module, L"TRAYICON", RT_RCDATA);
    if (!resource) {
        return nullptr;
    }
    const auto* file = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    const DWORD fileSize = SizeofResource(module, resource);
    if (!file || fileSize < kIconFileHeaderSize + kIconEntrySize) {
        return nullptr;
    }
    const BYTE* entry = file + kIconFileHeaderSize;
    DWORD imageSize;
    DWORD imageOffset;
    std::memcpy(&imageSize, entry + kEntryImageSizeOffset, sizeof imageSize);
    std::memcpy(&imageOffset, entry + kEntryImageOffsetOffset, sizeof imageOffset);
    if (imageOffset > fileSize || imageSize > fileSize - imageOffset) {
        return nullptr;
    }
    return CreateIconFromResourceEx(const_cast<BYTE*>(file + imageOffset), imageSize, TRUE, kIconFormatVersion,
                                    kTrayIconSize, kTrayIconSize, LR_DEFAULTCOLOR);
}

}  // namespace

TrayIcon::TrayIcon(Form& owner)
    : Window(static_cast<ErrorHandler&>(Application::Instance())),
      owner_(owner),
      icon_(LoadTrayIcon()),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    // The image is the program's own resource: without it the build is broken.
    assert(icon_);
    CreateHandle(L"TTrayIconWindow", WS_EX_TOOLWINDOW, WS_POPUP, 0, 0, 0, 0, nullptr);
    Application::Instance().AddHook(applicationWatch_);
    owner_.AddHook(formWatch_);
}

TrayIcon::~TrayIcon() {
    HideIcon();
    owner_.RemoveHook(formWatch_);
    Application::Instance().RemoveHook(applicationWatch_);
}

void TrayIcon::Loaded() {
    if (StartMinimized) {
        Application& application = Application::Instance();
        application.ShowMainFormOnRun = false;
        ShowWindow(application.Handle(), SW_HIDE);
    }
    if (IconVisible) {
        ShowIcon();
    }
}

void TrayIcon::Notify(DWORD message) {
    NOTIFYICONDATAA record{};
    record.cbSize = kNotifyIconDataSize;
    record.hWnd = Handle();
    record.uID = kIconId;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kCallbackMessage;
    record.hIcon = icon_.Get();
    Shell_NotifyIconA(message, &record);
}

// Whatever the shell answered before: an add leaves an icon that is there as it is and puts back one that the
// shell has lost, and a delete removes whatever the shell holds under our window and id.
void TrayIcon::ShowIcon() {
    iconWanted_ = true;
    Notify(NIM_ADD);
}

void TrayIcon::HideIcon() {
    iconWanted_ = false;
    Notify(NIM_DELETE);
}

void TrayIcon::PopupAtCursor() {
    POINT cursor;
    if (!PopupMenu || !PopupMenu->AutoPopup || !GetCursorPos(&cursor)) {
        return;
    }
    Application& application = Application::Instance();
    application.ProcessMessages();
    // The program is ending: a command chosen now would never be handled.
    if (application.Terminated()) {
        return;
    }
    // The menu takes keys and closes on a click elsewhere only while our thread is in the foreground.
    SetForegroundWindow(owner_.ActiveControl() ? owner_.Handle() : Handle());
    PopupMenu->Popup(Handle(), cursor);
    // Without this the menu would not close when the user clicks elsewhere.
    PostMessageW(owner_.Handle(), WM_NULL, 0, 0);
}

LRESULT TrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage) {
        if (Enabled && (lParam == WM_RBUTTONDOWN || (lParam == WM_LBUTTONDOWN && LeftPopup))) {
            PopupAtCursor();
        }
        return 0;
    }
    if (message == taskbarCreated_) {
        // The shell has come back, most likely without our icon; a program that cannot be reached is of no
        // use. A shell that still has it refuses the add, and the icon shows as before.
        if (iconWanted_) {
            Notify(NIM_ADD);
        }
        return 0;
    }
    switch (message) {
    case WM_COMMAND:
        if (PopupMenu && HIWORD(wParam) == 0 && lParam == 0) {
            PopupMenu->Dispatch(LOWORD(wParam));
        }
        return 0;
    case WM_QUERYENDSESSION:
        return 1;
    default:
        return Window::HandleMessage(message, wParam, lParam);
    }
}

bool TrayIcon::ApplicationWatch::HookMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED && tray_.MinimizeToTray) {
        Application::Instance().HideMainForm();
        if (tray_.IconVisible) {
            tray_.ShowIcon();
        }
    }
    return false;
}

bool TrayIcon::FormWatch::HookMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message == WM_SHOWWINDOW && wParam == 1 && lParam == 0) {
        Application& application = Application::Instance();
        application.Restore();
        SetForegroundWindow(application.Handle());
        SetForegroundWindow(tray_.owner_.Handle());
    } else if (message == WM_WINDOWPOSCHANGED) {
        if (const HWND active = tray_.owner_.ActiveControl()) {
            SetFocus(active);
        }
    }
    return false;
}

}  // namespace platform
