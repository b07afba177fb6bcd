/*
 * Walks the top-level windows, hidden ones included, handing a search record to the callback
 * through its LPARAM, and yields the first that matches both process and class, or null.
 */
#pragma once

#include <windows.h>

#include <string>

// A top-level window of another process, found by its class.
namespace bench {

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

inline BOOL CALLBACK TakeIfMatching(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Room for 63 characters and the terminator; a longer class name arrives cut.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == search.processId && std::wstring(name) == search.className) {
        search.found = window;
        // Ends the enumeration, so a later match cannot replace this one.
        return FALSE;
    }
    return TRUE;
}

inline HWND TopLevelWindowOf(DWORD processId, const wchar_t* className) {
    WindowSearch search{processId, className, nullptr};
    EnumWindows(TakeIfMatching, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace bench
