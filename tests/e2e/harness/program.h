#pragma once

#include <windows.h>

#include <optional>

namespace e2e {

// One run of the real TarvikRC.exe, started as a user would start it: no arguments.
class Program {
public:
    explicit Program(const wchar_t* path = TARVIK_PROGRAM);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    DWORD Id() const { return process_.dwProcessId; }
    HANDLE Process() const { return process_.hProcess; }
    bool Running() const;
    // The exit code once the process has ended within `timeoutMs`.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = 5000) const;
    // Ends the program as its menu's "Beenden" would, or kills it if it does not answer.
    void Quit();

private:
    PROCESS_INFORMATION process_{};
};

}  // namespace e2e
