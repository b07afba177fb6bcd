// The second reference: what TarvikRC.exe's start-up cannot do without before its tray icon, and nothing else.
// The program's manifest (common controls 6), the common controls' classes registered, and hid.dll and
// setupapi.dll loaded from the system folder, as the program loads them; then the minimal tray program.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cwchar>

#include "minimal_tray_window.h"

namespace {

HMODULE LoadFromSystemFolder(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + std::wcslen(name) >= MAX_PATH) return nullptr;
    path[length] = L'\\';
    std::wcscpy(path + length + 1, name);
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    const HMODULE hid = LoadFromSystemFolder(L"hid.dll");
    const HMODULE setupApi = LoadFromSystemFolder(L"setupapi.dll");
    const int result = bench::RunMinimalTray(instance, L"StartFloorTray");
    if (setupApi) FreeLibrary(setupApi);
    if (hid) FreeLibrary(hid);
    return result;
}
