#include "harness/input.h"

#include <vector>

namespace e2e {

namespace {

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Let the system deliver before the next act, as a person's pace would.
    Sleep(30);
}

INPUT Mouse(DWORD flags, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    return input;
}

// Wine may still move the cursor back to where an earlier SetCursorPos put it (a late pointer event from
// the X server), so every button event carries its own position.
POINT lastPosition{};

INPUT MouseAt(DWORD flags, POINT screen) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = Mouse(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    // Rounded up, so that the system's scaling back down lands on the same pixel.
    input.mi.dx = (screen.x * 65536 + width - 1) / width;
    input.mi.dy = (screen.y * 65536 + height - 1) / height;
    return input;
}

INPUT Key(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

}  // namespace

void MoveCursor(POINT screen) {
    lastPosition = screen;
    SetCursorPos(screen.x, screen.y);
    Sleep(30);
}

void ButtonDown(POINT screen, bool right) {
    MoveCursor(screen);
    Send({MouseAt(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, screen)});
}

void ButtonUp(bool right) { Send({MouseAt(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, lastPosition)}); }

void Click(POINT screen, bool right) {
    ButtonDown(screen, right);
    ButtonUp(right);
}

void ClickWindow(HWND window, int x, int y) {
    RECT rect;
    GetWindowRect(window, &rect);
    const POINT at{x < 0 ? (rect.left + rect.right) / 2 : rect.left + x,
                   y < 0 ? (rect.top + rect.bottom) / 2 : rect.top + y};
    Click(at);
}

void PressKey(WORD virtualKey, bool shift, bool control, bool alt) {
    std::vector<INPUT> inputs;
    if (shift) inputs.push_back(Key(VK_SHIFT, false));
    if (control) inputs.push_back(Key(VK_CONTROL, false));
    if (alt) inputs.push_back(Key(VK_MENU, false));
    inputs.push_back(Key(virtualKey, false));
    inputs.push_back(Key(virtualKey, true));
    if (alt) inputs.push_back(Key(VK_MENU, true));
    if (control) inputs.push_back(Key(VK_CONTROL, true));
    if (shift) inputs.push_back(Key(VK_SHIFT, true));
    Send(inputs);
}

void TypeText(const std::wstring& text) {
    for (const wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        PressKey(LOBYTE(scan), (HIBYTE(scan) & 1) != 0);
    }
}

void TurnWheel(int notches) {
    const int direction = notches > 0 ? 1 : -1;
    for (int i = 0; i != notches; i += direction) {
        Send({Mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(direction * WHEEL_DELTA))});
    }
}

void TurnWheelBy(int delta) { Send({Mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta))}); }

}  // namespace e2e
