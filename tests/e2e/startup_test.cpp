/*
 * Starts the program and checks what a start leaves visible, what stops it and how it ends. A
 * normal start shows no window; a start that finds a window of the main window's class, hidden or
 * shown, ends with exit code 0 and leaves a running instance as it was. A test that makes such a
 * window itself must remove it, or later starts would stop too.
 */
#include <windows.h>

#include "harness/fixture.h"

namespace e2e {
namespace {

using StartupTest = ProgramTest;

TEST_F(StartupTest, StartsInTheTrayWithTheMainWindowHidden) {
    Program& running = Start();
    // Gives a window that comes up late the time to show before its absence is checked.
    Settle();
    EXPECT_TRUE(running.Running());
    EXPECT_FALSE(IsWindowVisible(Main()));
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty()) << "no window and no taskbar button";
    EXPECT_EQ(TextOf(App()), L"Tarvik RC");
    EXPECT_EQ(TextOf(Main()), L"Tarvik RC");
    EXPECT_EQ(GetWindow(Main(), GW_OWNER), App()) << "the application window owns the main window";
}

class SecondStartTest : public StartupTest, public testing::WithParamInterface<bool> {};

TEST_P(SecondStartTest, EndsAtOnceAndChangesNothingInTheFirst) {
    const bool firstShown = GetParam();
    Program& first = Start();
    const HWND main = Main();
    if (firstShown) {
        ShowWindow(App(), SW_SHOWNOACTIVATE);
        ShowWindow(main, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(WaitShown());
    }
    const HWND foreground = GetForegroundWindow();
    const auto visibleBefore = VisibleTopLevelWindowsOf(first.Id());

    Program second;
    // The clock starts once the second program has been created, so only the wait for its end is
    // measured.
    const ULONGLONG started = GetTickCount64();
    EXPECT_EQ(second.WaitForExit(1000), std::optional<DWORD>(0)) << "shown: " << firstShown;
    EXPECT_LT(GetTickCount64() - started, 1000u);

    EXPECT_TRUE(first.Running());
    EXPECT_EQ(Main(), main);
    EXPECT_EQ(VisibleTopLevelWindowsOf(first.Id()), visibleBefore);
    EXPECT_EQ(GetForegroundWindow(), foreground) << "the running instance is not brought forward";
}

INSTANTIATE_TEST_SUITE_P(StartupTest, SecondStartTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "FirstShown" : "FirstInTheTray";
});

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(StartupTest, AnyWindowOfTheMainWindowsClassStopsTheStart) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TTarvikMainForm";
    ASSERT_TRUE(RegisterClassW(&windowClass));
    // Hidden, and with another title: the class alone must stop the start.
    const HWND impostor = CreateWindowExW(0, L"TTarvikMainForm", L"Some other program", WS_POPUP, 0, 0, 10, 10,
                                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(impostor);

    Program blocked;
    EXPECT_EQ(blocked.WaitForExit(2000), std::optional<DWORD>(0));
    EXPECT_EQ(TrayWindowOf(blocked.Id()), nullptr);

    // Windows refuses to unregister a class that still has windows, so the window goes first.
    DestroyWindow(impostor);
    UnregisterClassW(L"TTarvikMainForm", GetModuleHandleW(nullptr));
}

TEST_F(StartupTest, EndsWithExitCodeZeroAndCanStartAgain) {
    // The second run shows that the first left nothing behind that stops a start.
    for (int run = 0; run < 2; ++run) {
        Program& running = Start();
        PostMessageW(Tray(), WM_COMMAND, kBeendenCommand, 0);
        EXPECT_EQ(running.WaitForExit(), std::optional<DWORD>(0)) << "run " << run;
    }
}

}  // namespace
}  // namespace e2e
