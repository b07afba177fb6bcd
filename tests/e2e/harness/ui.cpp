/*
 * Finds a program's windows from outside its process and reads their text, class, geometry, focus
 * and tick state. The top-level lookups fill a Search, pass it to EnumWindows with Collect and
 * read back the handles that got through its filters; the child lookups walk the sibling chain
 * instead. No result is cached, so each answer describes the moment of the call. A search that
 * matches nothing gives a null handle or an empty vector.
 */
#include "harness/ui.h"

namespace e2e {

namespace {

struct Search {
    DWORD processId;
    // Null accepts windows of any class.
    const wchar_t* className;
    std::vector<HWND> found;
    bool visibleOnly;
};

// Returns TRUE even for a window it rejects, because FALSE would end the enumeration before the
// remaining windows are seen.
BOOL CALLBACK Collect(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId) {
        return TRUE;
    }
    if (search.className && ClassOf(window) != search.className) {
        return TRUE;
    }
    if (search.visibleOnly && !IsWindowVisible(window)) {
        return TRUE;
    }
    search.found.push_back(window);
    return TRUE;
}

}  // namespace

HWND TopLevelWindowOf(DWORD processId, const wchar_t* className) {
    Search search{processId, className, {}, false};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    // With several matches, the window enumerated first is the one returned.
    return search.found.empty() ? nullptr : search.found.front();
}

HWND MainWindowOf(DWORD processId) { return TopLevelWindowOf(processId, L"TTarvikMainForm"); }

HWND ApplicationWindowOf(DWORD processId) {
    const HWND main = MainWindowOf(processId);
    // The application window is reached as the main form's owner, so it cannot be found while
    // there is no main form.
    return main ? GetWindow(main, GW_OWNER) : nullptr;
}

HWND TrayWindowOf(DWORD processId) { return TopLevelWindowOf(processId, L"TTrayIconWindow"); }

std::vector<HWND> VisibleTopLevelWindowsOf(DWORD processId) {
    Search search{processId, nullptr, {}, true};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> AllTopLevelWindowsOf(DWORD processId) {
    Search search{processId, nullptr, {}, false};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    // WM_GETTEXT is sent because GetWindowTextW does not fetch the text of a control in another
    // process. The 256 includes the terminator, so longer text is cut to 255 characters.
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

HWND ChildWithText(HWND parent, const std::wstring& text) {
    // Looks at direct children only, not at their descendants.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TextOf(child) == text) {
            return child;
        }
    }
    return nullptr;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == className) {
            return child;
        }
    }
    return nullptr;
}

RECT RectInParent(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Maps both corners as two points; the null source means screen coordinates. With the parent's
    // inner area starting at screen (100, 50), a corner at (110, 70) becomes (10, 20).
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE ClientSize(HWND window) {
    RECT rect;
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

RECT WindowRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set. As info starts zeroed, a failure reads as no
    // focus.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

bool IsChecked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

RECT PrimaryWorkArea() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

std::wstring ControlName(HWND window) {
    const std::wstring className = ClassOf(window);
    // The class is checked before the text because an edit's text is its content, which changes as
    // a test types.
    if (className == L"Edit") return L"spin edit";
    if (className == L"msctls_updown32") return L"spin edit buttons";
    if (className == L"TTarvikMainForm") return L"main window";
    if (className == L"TApplication") return L"application window";
    return TextOf(window);
}


}  // namespace e2e
