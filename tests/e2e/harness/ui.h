#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The tray menu's commands, as its items post them to the tray window.
inline constexpr WPARAM kKonfigurationCommand = 1;
inline constexpr WPARAM kBeendenCommand = 2;
inline constexpr UINT kTrayCallbackMessage = WM_USER + 0x400;

// The program's top-level windows, found from outside by class and process.
HWND TopLevelWindowOf(DWORD processId, const wchar_t* className);
HWND MainWindowOf(DWORD processId);
HWND ApplicationWindowOf(DWORD processId);
HWND TrayWindowOf(DWORD processId);
std::vector<HWND> VisibleTopLevelWindowsOf(DWORD processId);
std::vector<HWND> AllTopLevelWindowsOf(DWORD processId);

std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// A window as the tests name it: a control by its caption, the spin edit and the top-level windows by role.
std::wstring ControlName(HWND window);
HWND ChildWithText(HWND parent, const std::wstring& text);
HWND ChildOfClass(HWND parent, const wchar_t* className);
// A child's rectangle in its parent's inner area.
RECT RectInParent(HWND child);
SIZE ClientSize(HWND window);
RECT WindowRect(HWND window);
// The window that has the keyboard focus in the thread that owns `window`.
HWND FocusOf(HWND window);
bool IsChecked(HWND checkBox);

// The work area of the primary monitor as this process sees it.
RECT PrimaryWorkArea();

}  // namespace e2e
