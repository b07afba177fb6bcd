// Ends the Windows session for one program, as Windows does when the user logs off: each of the program's
// top-level windows is asked (WM_QUERYENDSESSION), then each is told the outcome (WM_ENDSESSION).
//   end-session.exe PROGRAM.exe
// Exit code 0 when every window said yes, 1 when one said no (the session then goes on), 2 when no window
// of that program exists.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring ImageNameOf(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return L"";
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    const bool named = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    if (!named) return L"";
    const std::wstring full(path, length);
    return full.substr(full.find_last_of(L"\\/") + 1);
}

struct Search {
    const wchar_t* program;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND window, LPARAM searchAddress) {
    auto& search = *reinterpret_cast<Search*>(searchAddress);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (_wcsicmp(ImageNameOf(processId).c_str(), search.program) == 0) search.windows.push_back(window);
    return TRUE;
}

// A window that has gone in the meantime, or does not answer within the time Windows gives, counts as yes.
bool SaysYes(HWND window) {
    DWORD_PTR answer = TRUE;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer)) {
        return true;
    }
    return answer != FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: end-session.exe PROGRAM.exe\n");
        return 2;
    }
    Search search{argv[1], {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    if (search.windows.empty()) {
        std::fwprintf(stderr, L"end-session: no window of %ls\n", argv[1]);
        return 2;
    }
    bool ending = true;
    for (const HWND window : search.windows) {
        if (!SaysYes(window)) {
            ending = false;
            break;
        }
    }
    for (const HWND window : search.windows) {
        SendMessageTimeoutW(window, WM_ENDSESSION, ending, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
    }
    return ending ? 0 : 1;
}
