// Leaves C:\hidsim\planted-<its file name>.loaded in every process that loads it.
#include <windows.h>

#include <string>

// Acts on process attach only: the module handle gives the DLL's own path, and the part after the
// last slash names the marker, so a copy called hid.dll leaves planted-hid.dll.loaded. It returns
// TRUE even when the marker cannot be created.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    const std::wstring file(path, length);
    const std::wstring marker = L"C:\\hidsim\\planted-" + file.substr(file.find_last_of(L"\\/") + 1) + L".loaded";
    const HANDLE created = CreateFileW(marker.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       CREATE_ALWAYS, 0, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
        CloseHandle(created);
    }
    return TRUE;
}
