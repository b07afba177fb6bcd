#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Real input, as the user gives it: the system routes it to whatever is under the cursor or focused.
void MoveCursor(POINT screen);
void Click(POINT screen, bool right = false);
void ButtonDown(POINT screen, bool right = false);
void ButtonUp(bool right = false);
// Clicks a window at this point of its own rectangle (default: its centre).
void ClickWindow(HWND window, int x = -1, int y = -1);
void PressKey(WORD virtualKey, bool shift = false, bool control = false, bool alt = false);
void TypeText(const std::wstring& text);
void TurnWheel(int notches);
// One wheel message of this delta, as touchpads and fine wheels send parts of a notch (120).
void TurnWheelBy(int delta);

}  // namespace e2e
