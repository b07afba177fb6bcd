// A CBT hook that the start-up error test sets for the whole desktop: Windows loads this DLL into every
// program that creates a window, and in TarvikRC.exe it refuses the main window, as a system out of window
// resources would.
#include <windows.h>

#include <string>

namespace {

bool InTheProgram() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring file(path, length);
    return lstrcmpiW(file.substr(file.find_last_of(L"\\/") + 1).c_str(), L"TarvikRC.exe") == 0;
}

bool IsMainWindow(const CBT_CREATEWNDW& creation) {
    const wchar_t* className = creation.lpcs->lpszClass;
    // A class given as an atom is none of ours.
    return !IS_INTRESOURCE(className) && lstrcmpiW(className, L"TTarvikMainForm") == 0;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && InTheProgram() && IsMainWindow(*reinterpret_cast<CBT_CREATEWNDW*>(lParam))) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
