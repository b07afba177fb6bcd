#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// The test session's virtual desktop (tools/desktop-size).
inline constexpr SIZE kDesktop{TARVIK_DESKTOP_WIDTH, TARVIK_DESKTOP_HEIGHT};
// Its notification area: the right end of the 20-pixel taskbar at the bottom.
inline constexpr RECT kNotificationArea{kDesktop.cx - 120, kDesktop.cy - 20, kDesktop.cx, kDesktop.cy};
// The first icon's slot in it, where a user clicks the program's icon.
inline constexpr POINT kIconSlot{kDesktop.cx - 10, kDesktop.cy - 10};

// Pixels of the icon's red knob on the screen inside `area`: seen from outside, as the user sees the icon.
int KnobPixelsOnScreen(const RECT& area = kNotificationArea);
bool IconOnScreen();

// The tray menu while it is open: a visible top-level menu window of the program's process, once its thread
// runs the menu (from then on the menu takes clicks and keys).
HWND OpenMenuOf(DWORD processId);
int OpenMenuCount(DWORD processId);

// A point of `window` where the system's hit test (WM_NCHITTEST) answers `hit`, e.g. HTCLOSE.
POINT PointWhereHitTestIs(HWND window, LRESULT hit);

// Alt+F4, pressed on the keyboard.
void PressAltF4();

// Whether `process` holds a handle to this file (Wine checks no sharing on the simulated devices' FIFOs,
// so an exclusive open cannot tell).
bool HasOpen(HANDLE process, const std::wstring& path);

// The shell's broadcast when its notification area has been (re-)created.
void BroadcastTaskbarCreated();
// What the shell does when it loses the program's icon (icon identifier 1 of the tray window).
void ShellForgetsIcon(HWND trayWindow);

// Saves the whole screen as C:\tray-shots\<name>.bmp, for a person to look at.
void SaveScreenshot(const std::wstring& name);

}  // namespace e2e
