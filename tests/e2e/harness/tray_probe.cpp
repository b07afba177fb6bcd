#include "harness/tray_probe.h"

#include "harness/input.h"

#include <shellapi.h>

#include <vector>

#include "harness/ui.h"
#include "harness/wait.h"

namespace e2e {

namespace {

// The knob is drawn in 0xE01010 with a darker edge; nothing else on the taskbar is that red.
bool IsKnobRed(BYTE red, BYTE green, BYTE blue) { return red >= 0x80 && green < 0x40 && blue < 0x40; }

struct ScreenCopy {
    int width;
    int height;
    std::vector<BYTE> pixels;  // top-down rows of blue, green, red, unused
};

ScreenCopy CopyScreen(const RECT& area) {
    ScreenCopy copy{area.right - area.left, area.bottom - area.top, {}};
    copy.pixels.resize(static_cast<size_t>(copy.width) * copy.height * 4);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, copy.width, copy.height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, copy.width, copy.height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = copy.width;
    info.bmiHeader.biHeight = -copy.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, copy.height, copy.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copy;
}

struct MenuSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectMenu(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<MenuSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && IsWindowVisible(window) && ClassOf(window) == L"#32768") {
        search.found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> OpenMenusOf(DWORD processId) {
    MenuSearch search{processId, {}};
    EnumWindows(CollectMenu, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

NOTIFYICONDATAA IconOf(HWND trayWindow) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = trayWindow;
    data.uID = 1;
    return data;
}

}  // namespace

int KnobPixelsOnScreen(const RECT& area) {
    const ScreenCopy copy = CopyScreen(area);
    int count = 0;
    for (size_t at = 0; at + 3 < copy.pixels.size(); at += 4) {
        if (IsKnobRed(copy.pixels[at + 2], copy.pixels[at + 1], copy.pixels[at])) {
            ++count;
        }
    }
    return count;
}

// The whole knob has about 20 red pixels; a few stray ones would not be the icon.
bool IconOnScreen() { return KnobPixelsOnScreen() >= 10; }

HWND OpenMenuOf(DWORD processId) {
    const std::vector<HWND> menus = OpenMenusOf(processId);
    if (menus.empty()) {
        return nullptr;
    }
    // The menu's window shows before its thread enters the menu loop and takes the mouse. A click elsewhere
    // in between goes to whatever lies under the cursor, and the menu stays open; through emulation on a busy
    // host that gap is long enough for the next step of a test to fall into it.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(menus.front(), nullptr), &thread) ||
        !(thread.flags & GUI_INMENUMODE)) {
        return nullptr;
    }
    return menus.front();
}

int OpenMenuCount(DWORD processId) { return static_cast<int>(OpenMenusOf(processId).size()); }

POINT PointWhereHitTestIs(HWND window, LRESULT hit) {
    const RECT rect = WindowRect(window);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.right - 1; x >= rect.left; --x) {
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit) {
                // The first such point is the part's top-right corner: aim a few pixels inside it.
                return {x - 4, y + 4};
            }
        }
    }
    return {-1, -1};
}

void PressAltF4() { PressKey(VK_F4, false, false, true); }

bool HasOpen(HANDLE process, const std::wstring& path) {
    const std::wstring wanted = L"\\\\?\\" + path;
    for (ULONG_PTR value = 4; value < 0x4000; value += 4) {
        HANDLE copy = nullptr;
        if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS)) {
            continue;
        }
        wchar_t name[MAX_PATH * 2] = {};
        const DWORD type = GetFileType(copy);
        const bool named = (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) &&
                           GetFinalPathNameByHandleW(copy, name, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        CloseHandle(copy);
        if (named && CompareStringOrdinal(name, -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL) {
            return true;
        }
    }
    return false;
}

void BroadcastTaskbarCreated() {
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG, Scaled(5000),
                        nullptr);
}

void ShellForgetsIcon(HWND trayWindow) {
    NOTIFYICONDATAA data = IconOf(trayWindow);
    Shell_NotifyIconA(NIM_DELETE, &data);
}

void SaveScreenshot(const std::wstring& name) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const ScreenCopy copy = CopyScreen(screen);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = copy.width;
    header.biHeight = -copy.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(copy.pixels.size());
    CreateDirectoryW(L"C:\\tray-shots", nullptr);
    const std::wstring path = L"C:\\tray-shots\\" + name + L".bmp";
    const HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &header, sizeof header, &written, nullptr);
    WriteFile(out, copy.pixels.data(), static_cast<DWORD>(copy.pixels.size()), &written, nullptr);
    CloseHandle(out);
}

}  // namespace e2e
