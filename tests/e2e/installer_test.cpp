/*
 * Runs the setup silently, starts the program from where it was installed and uninstalls it again,
 * checking files, Start menu link and registry entries along the way. Everything happens in the
 * current user's own folders and registry, so the fixture first deletes what an earlier run left
 * there; otherwise an old file could pass for a freshly installed one. The stages build on each
 * other: the program started in the middle must still be running when the first uninstall is
 * tried, and must have ended before the second.
 */
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "harness/fixture.h"

namespace e2e {
namespace {

std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

const std::wstring kInstallDir = Folder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Tarvik RC";
const std::wstring kStartMenuLink = Folder(CSIDL_PROGRAMS) + L"\\Tarvik RC.lnk";
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarvikRC";

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool HasRunValue() {
    // Without a buffer this asks only whether the value is there and has the right type; a number
    // stored under this name would count as missing.
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Tarvik RC", RRF_RT_REG_SZ, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

bool HasUninstallKey() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Runs a command line and returns its exit code, or nothing when it does not end within the time.
std::optional<DWORD> RunToEnd(std::wstring commandLine, DWORD timeoutMs = 60000) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so the function takes its own copy of the
    // string and passes that copy's buffer.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        // A program that does not start gives the same empty result as one that runs out of time.
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    std::optional<DWORD> code;
    if (WaitForSingleObject(process.hProcess, Scaled(timeoutMs)) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        code = exitCode;
    }
    // Closing the handle does not end the process: after a timeout it runs on, and code stays
    // empty.
    CloseHandle(process.hProcess);
    return code;
}

// What an earlier, failed run may have left in the prefix.
void RemoveLeftovers() {
    for (const wchar_t* file : {L"TarvikRC.exe", L"LIESMICH.txt", L"Uninstall.exe"}) {
        DeleteFileW((kInstallDir + L"\\" + file).c_str());
    }
    // The files have to go first, because RemoveDirectoryW removes only an empty folder. The
    // results are ignored here, since finding nothing to delete is fine.
    RemoveDirectoryW(kInstallDir.c_str());
    DeleteFileW(kStartMenuLink.c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Tarvik RC");
    RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
}

class InstallerTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        RemoveLeftovers();
    }
};

// The installer is a 32-bit program; the 64-bit suite runs it where the host can, and says so where it cannot.
std::wstring WhyTheInstallerCannotRun() {
    if (!Exists(TARVIK_SETUP)) {
        return L"the 32-bit installer is not built: " TARVIK_SETUP;
    }
    // A 32-bit build of this suite shows by running that the host takes 32-bit programs, so only a
    // 64-bit build needs the trial start.
    if (sizeof(void*) == 8) {
        std::wstring commandLine = L"\"" TARVIK_SETUP L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Created suspended, the setup's main thread executes nothing before it is terminated, so
        // the trial installs nothing.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                            &startup, &process)) {
            return L"this host does not start the 32-bit installer (error " + std::to_wstring(GetLastError()) +
                   L"): it runs no 32-bit programs";
        }
        TerminateProcess(process.hProcess, 0);
        // TerminateProcess returns before the process is gone; the wait keeps the trial from
        // overlapping with the real installation.
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // An empty reason means that the installer can run.
    return {};
}

TEST_F(InstallerTest, SilentInstallRunsThenUninstallLeavesNothingBehind) {
    if (const std::wstring reason = WhyTheInstallerCannotRun(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    // An empty optional is unequal to 0 as well, so this one check covers a failed start, a
    // timeout and a bad exit code.
    ASSERT_EQ(RunToEnd(L"\"" TARVIK_SETUP L"\" /S /AUTOSTART"), std::optional<DWORD>(0));
    const std::wstring installed = kInstallDir + L"\\TarvikRC.exe";
    EXPECT_TRUE(Exists(installed));
    EXPECT_TRUE(Exists(kInstallDir + L"\\LIESMICH.txt"));
    EXPECT_TRUE(Exists(kInstallDir + L"\\Uninstall.exe"));
    EXPECT_TRUE(Exists(kStartMenuLink));
    EXPECT_TRUE(HasRunValue()) << "start with Windows was asked for";
    EXPECT_TRUE(HasUninstallKey());

    hidsim::WriteDeviceTable({Adapter(1, 1)});
    Program& running = Start(installed.c_str());
    EXPECT_TRUE(WaitShown()) << "the installed program finds the adapter";
    EXPECT_TRUE(OptionControlsEnabled());

    const std::wstring uninstall = L"\"" + kInstallDir + L"\\Uninstall.exe\" /S";
    // Run in place (_?=), so the exit code is the uninstaller's own and not that of its launcher.
    const std::optional<DWORD> refused = RunToEnd(uninstall + L" _?=" + kInstallDir);
    // Asserted, not just expected, because the next line dereferences the value.
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(*refused, 0u) << "refuses while the program runs";
    EXPECT_TRUE(Exists(installed));
    EXPECT_TRUE(HasUninstallKey());

    running.Quit();
    ASSERT_EQ(running.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(RunToEnd(uninstall), std::optional<DWORD>(0));
    // The uninstaller goes on from a copy of itself in the temporary folder and removes the folder last.
    ASSERT_TRUE(WaitFor([] { return !Exists(kInstallDir); }, "the installation folder removed", 20000));
    // The folder disappears last, so once it is gone these entries can be checked without further
    // waiting.
    EXPECT_FALSE(Exists(kStartMenuLink));
    EXPECT_FALSE(HasRunValue());
    EXPECT_FALSE(HasUninstallKey());
}

}  // namespace
}  // namespace e2e
