/*
 * Runs the program as a child process and owns its process handle until destruction, which first
 * ends a program that is still running.
 */
#include "harness/program.h"

#include <stdexcept>
#include <string>

#include "harness/ui.h"
#include "harness/wait.h"

namespace e2e {

Program::Program(const wchar_t* path) {
    // The quotes keep a path with spaces together as one argument, and CreateProcessW needs a
    // writable buffer.
    std::wstring commandLine = L"\"" + std::wstring(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
        throw std::runtime_error("TarvikRC.exe cannot be started");
    }
    CloseHandle(process_.hThread);
    WaitForInputIdle(process_.hProcess, Scaled(5000));
}

Program::~Program() {
    if (Running()) {
        Quit();
    }
    CloseHandle(process_.hProcess);
}

bool Program::Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::WaitForExit(DWORD timeoutMs) const {
    if (WaitForSingleObject(process_.hProcess, Scaled(timeoutMs)) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

void Program::Quit() {
    if (const HWND tray = TrayWindowOf(Id())) {
        PostMessageW(tray, WM_COMMAND, kBeendenCommand, 0);
    }
    // This tests whether there is an exit code, not its value, so a program that ended with 0 is
    // not killed. TerminateProcess only starts the ending, hence the second wait.
    if (!WaitForExit(5000)) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, Scaled(5000));
    }
}

}  // namespace e2e
