/*
 * Changes the screen size for a test and puts it back afterwards. Both directions use the same
 * function, which returns only after waiting for this process to see the new size and for the
 * taskbar to follow.
 */
#include "harness/display.h"

#include "harness/wait.h"

namespace e2e {

namespace {

bool ChangeSize(SIZE size) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    // Only the fields named here count, so colour depth and the rest stay as they are.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(size.cx);
    mode.dmPelsHeight = static_cast<DWORD>(size.cy);
    if (ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr) != DISP_CHANGE_SUCCESSFUL) {
        return false;
    }
    // The taskbar follows the new size a moment later.
    const bool resized = WaitFor([size] { return ScreenSize().cx == size.cx && ScreenSize().cy == size.cy; },
                                 "the new screen size");
    Settle(700);
    StartAnyProcess();
    return resized;
}

}  // namespace

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void StartAnyProcess() {
    // An array, because CreateProcessW may write to the command line it is given.
    wchar_t commandLine[] = L"C:\\windows\\system32\\cmd.exe /c exit";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, Scaled(10000));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

// The old size is read first because original_ is declared before applied_ in the class; swapped
// there, it would record the new size.
ScreenSizeChange::ScreenSizeChange(SIZE size) : original_(ScreenSize()), applied_(ChangeSize(size)) {}

ScreenSizeChange::~ScreenSizeChange() {
    if (applied_) {
        ChangeSize(original_);
    }
}

}  // namespace e2e
