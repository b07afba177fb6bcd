#include <windows.h>

#include <optional>

#include "harness/linux_side.h"
#include "harness/tray_fixture.h"

namespace e2e {
namespace {

using QuitPendingTest = TrayProgramTest;

// True when the program's GUI thread does not answer within `ms`.
bool Busy(HWND window, UINT ms = 200) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, ms, &answer) == 0;
}

// A close that ends the program and a press on the icon wait in the queue together, behind a report write
// that the device does not take yet. Once the close has told the program to quit, the press opens no menu,
// and the program ends.
TEST_F(QuitPendingTest, APressOnTheIconAfterTheQuitOpensNoMenu) {
    Program& running = Start();
    const DWORD id = running.Id();
    ASSERT_TRUE(PlugAdapter());
    ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
    DWORD_PTR granted = 0;
    ASSERT_TRUE(SendMessageTimeoutW(Main(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &granted));
    ASSERT_EQ(granted, 1u) << "the session may end: a close now ends the program";

    PausedTap tap(kAdapterFile);
    tap.FillAllButOneByte();
    ClickWindow(Control(design::Caption(design::Inv3)));
    ASSERT_TRUE(WaitFor([this] { return Busy(Main()); }, "the program held up in its report write"));
    MoveCursor({400, 300});
    PostMessageW(Main(), WM_CLOSE, 0, 0);
    PostIconMessage(WM_LBUTTONDOWN);
    tap.Resume();

    bool menuOpened = false;
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (running.Running() && GetTickCount64() < deadline) {
        if (OpenMenuOf(id)) {
            menuOpened = true;
            PressKey(VK_ESCAPE);  // lets the program go on to its end
        }
        Sleep(10);
    }
    EXPECT_FALSE(menuOpened) << "the tray menu opened after the quit";
    EXPECT_EQ(running.WaitForExit(), std::optional<DWORD>(0));
    const auto reports = hidsim::WaitForReports(kAdapterFile, 21847);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (hidsim::Report{0x00, 0x06, 0x0C})) << "the held-up report arrived after the filler";
}

}  // namespace
}  // namespace e2e
