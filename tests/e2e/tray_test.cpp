/*
 * Tests the tray icon, its menu and the two commands Konfiguration and Beenden from outside the
 * running program. Mouse input takes two ways: callback messages delivered straight to the tray
 * window, or a real click on the icon in the notification area. Results are read from windows,
 * screen pixels and the simulated adapter, or from a fake notification area that records the shell
 * calls. The program works in its own process, so expected changes are waited for, and a pause
 * gives unwanted ones time to show.
 */
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/fake_notification_area.h"
#include "harness/tray_fixture.h"
#include "platform/text.h"

namespace e2e {
namespace {

using TrayTest = TrayProgramTest;

// Posted messages wait in the tray window's queue; sent ones go to its window procedure without
// queuing there. The program has to answer both alike.
enum class Delivery { Posted, Sent };

void Deliver(HWND tray, UINT mouseMessage, Delivery delivery) {
    if (delivery == Delivery::Posted) {
        PostMessageW(tray, kTrayCallbackMessage, 1, mouseMessage);
    } else {
        // Sent, as the shell may send it; the menu is modal, so the send must not wait for the answer.
        SendNotifyMessageW(tray, kTrayCallbackMessage, 1, mouseMessage);
    }
}

enum class Dismissal { Escape, ClickElsewhere };

// The point 100, 100 lies left of and above the cursor positions used with ClickElsewhere, so it
// is outside a menu that hangs right and down from them. The result waits until no menu is left.
testing::AssertionResult DismissMenu(DWORD processId, Dismissal dismissal) {
    if (dismissal == Dismissal::Escape) {
        PressKey(VK_ESCAPE);
    } else {
        Click({100, 100});
    }
    return WaitFor([processId] { return OpenMenuCount(processId) == 0; }, "the menu closed");
}

// Opens the menu at `cursor` with this mouse message, checks where it stands and closes it again.
void ExpectMenuAtCursor(DWORD processId, HWND tray, UINT mouseMessage, Delivery delivery, POINT cursor,
                        Dismissal dismissal) {
    // The callback message carries no position, so the cursor has to stand there before the
    // message is delivered.
    MoveCursor(cursor);
    Deliver(tray, mouseMessage, delivery);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(WaitFor([processId] { return OpenMenuOf(processId) != nullptr; }, "the tray menu open"));
    EXPECT_EQ(OpenMenuCount(processId), 1);
    const RECT menu = WindowRect(OpenMenuOf(processId));
    EXPECT_EQ(menu.left, cursor.x) << "the menu's left edge at the cursor";
    EXPECT_EQ(menu.top, cursor.y) << "the menu's top edge at the cursor";
    EXPECT_TRUE(DismissMenu(processId, dismissal));
}

struct MouseCase {
    const char* name;
    UINT mouseMessage;
    bool opensMenu;
};

// The double-click messages are false because, in a real double click, the press that comes first
// has already opened the menu.
const MouseCase kMouseCases[] = {
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, true},     {"WM_RBUTTONDOWN", WM_RBUTTONDOWN, true},
    {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK, false}, {"WM_MOUSEMOVE", WM_MOUSEMOVE, false},
    {"WM_LBUTTONUP", WM_LBUTTONUP, false},         {"WM_RBUTTONUP", WM_RBUTTONUP, false},
    {"WM_RBUTTONDBLCLK", WM_RBUTTONDBLCLK, false}, {"WM_MBUTTONDOWN", WM_MBUTTONDOWN, false},
    {"WM_MBUTTONUP", WM_MBUTTONUP, false},
};

TEST_F(TrayTest, OnlyAButtonPressOnTheIconOpensTheMenuAtTheCursor) {
    Program& running = Start();
    const DWORD id = running.Id();
    int step = 0;
    for (const Delivery delivery : {Delivery::Posted, Delivery::Sent}) {
        for (const MouseCase& mouse : kMouseCases) {
            SCOPED_TRACE(std::string(mouse.name) + (delivery == Delivery::Posted ? ", posted" : ", sent"));
            ++step;
            // A new place for each of the 18 steps, so a menu that opens at an earlier position
            // cannot pass: step 1 gives 187, 143 and step 2 gives 224, 166.
            const POINT cursor{150 + 37 * step, 120 + 23 * step};
            if (mouse.opensMenu) {
                // Odd steps close with Escape, even ones with a click. With nine cases in a pass,
                // the left press is step 1 and then step 10, and the right press 2 and 11, so both
                // are tried with both ways of closing.
                ExpectMenuAtCursor(id, Tray(), mouse.mouseMessage, delivery, cursor,
                                   step % 2 ? Dismissal::Escape : Dismissal::ClickElsewhere);
                continue;
            }
            MoveCursor(cursor);
            Deliver(Tray(), mouse.mouseMessage, delivery);
            Settle();
            EXPECT_EQ(OpenMenuCount(id), 0);
            // It was handled: a press delivered after it opens the menu, and only one menu.
            ExpectMenuAtCursor(id, Tray(), WM_RBUTTONDOWN, delivery, cursor, Dismissal::Escape);
        }
    }
    EXPECT_TRUE(VisibleTopLevelWindowsOf(id).empty()) << "no window and no taskbar button came up";
    EXPECT_TRUE(running.Running());
}

TEST_F(TrayTest, ADoubleClickOpensTheMenuOnce) {
    Program& running = Start();
    const DWORD id = running.Id();
    // All four at once, as the shell reports a quick double click; and the rest while the menu is open.
    for (const bool restWhileOpen : {false, true}) {
        SCOPED_TRACE(restWhileOpen ? "rest while the menu is open" : "all four at once");
        MoveCursor({300, 200});
        PostIconMessage(WM_LBUTTONDOWN);
        if (restWhileOpen) {
            ASSERT_TRUE(WaitFor([id] { return OpenMenuOf(id) != nullptr; }, "the tray menu open"));
        }
        // The remaining three messages of the double click. None may open a second menu, neither
        // beside the first nor after it has closed.
        for (const UINT rest : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
            PostIconMessage(rest);
        }
        ASSERT_TRUE(WaitFor([id] { return OpenMenuOf(id) != nullptr; }, "the tray menu open"));
        Settle();
        EXPECT_EQ(OpenMenuCount(id), 1);
        EXPECT_TRUE(DismissMenu(id, Dismissal::Escape));
        // A message kept back while the menu was open would open another one now; the pause gives
        // it time to.
        Settle(500);
        EXPECT_EQ(OpenMenuCount(id), 0) << "no second menu after the first has closed";
    }
    EXPECT_TRUE(running.Running());
}

TEST_F(TrayTest, ARealClickOnTheIconOpensTheMenuAndBeendenEndsTheProgram) {
    Program& running = Start();
    const DWORD id = running.Id();
    ASSERT_TRUE(WaitFor(IconOnScreen, "the icon in the notification area"));
    SaveScreenshot(L"real-click-1-icon");

    Click(kIconSlot);
    ASSERT_TRUE(WaitFor([id] { return OpenMenuOf(id) != nullptr; }, "the tray menu open"));
    // Gives the button's release time to arrive, as it could close the menu again.
    Settle();
    ASSERT_TRUE(OpenMenuOf(id)) << "the menu stays open after the button went up";
    const RECT menu = WindowRect(OpenMenuOf(id));
    SaveScreenshot(L"real-click-2-menu");
    // At the screen's corner the menu cannot hang right and down from the cursor: it stands above the
    // taskbar, over the cursor, inside the screen.
    EXPECT_LE(menu.right, kDesktop.cx);
    EXPECT_TRUE(menu.left <= kIconSlot.x && kIconSlot.x < menu.right) << menu.left << " - " << menu.right;
    EXPECT_TRUE(menu.bottom <= kIconSlot.y && kIconSlot.y - menu.bottom <= 20) << "bottom " << menu.bottom;

    // "Beenden" is the lower of the two items.
    Click({(menu.left + menu.right) / 2, menu.top + 3 * (menu.bottom - menu.top) / 4});
    EXPECT_EQ(running.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitFor([] { return !IconOnScreen(); }, "the icon gone from the notification area"));
    SaveScreenshot(L"real-click-3-gone");
}

class KonfigurationTest : public TrayTest, public testing::WithParamInterface<bool> {};

TEST_P(KonfigurationTest, ShowsTheWindowWithTheControlsAsTheAdapterAllows) {
    const bool adapter = GetParam();
    Program& running = Start();
    if (adapter) {
        ASSERT_TRUE(PlugAdapter());
        // Plugging in brings the window up by itself. WM_CLOSE hides it without ending the
        // program, so that the command below is what shows it.
        PostMessageW(Main(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitShown(false));
    }
    Konfiguration();
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(WaitFor([this] { return IsWindowVisible(App()) != FALSE; }, "the taskbar button"));
    EXPECT_TRUE(WaitInFront());
    EXPECT_TRUE(adapter ? OptionControlsEnabled() : OptionControlsDisabled());
    EXPECT_FALSE(IsIconic(Main()));
    EXPECT_TRUE(IconOnScreen()) << "the icon stays";
    if (adapter) {
        // Shows that reports still reach the adapter after the window was hidden and shown again.
        EXPECT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
    }
    EXPECT_TRUE(running.Running());
}

INSTANTIATE_TEST_SUITE_P(TrayTest, KonfigurationTest, testing::Bool(), AdapterCaseName);

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Which window is in front and which one is at `point`, by class and process, for a failure message.
std::string FrontAndAt(POINT point) {
    const auto describe = [](HWND window) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        return (window ? platform::Narrow(ClassOf(window)) : "none") + " of process " + std::to_string(processId);
    };
    return "in front: " + describe(GetForegroundWindow()) + "; at the point: " + describe(WindowFromPoint(point));
}

// The cover window belongs to the test's own thread, which runs no message loop. Without these
// calls it would not handle its queued messages, such as painting, while the test waits.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

TEST_F(TrayTest, KonfigurationOnAShownWindowBringsItToTheFrontAndMakesNoSecond) {
    Program& running = Start();
    Konfiguration();
    ASSERT_TRUE(WaitShown());
    ASSERT_TRUE(WaitInFront());

    // Another program's window comes over it.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TrayTestCover";
    RegisterClassW(&windowClass);
    const RECT mainRect = WindowRect(Main());
    // Starts 20 pixels up and left of the main window and is 400 wide and high, so it hides the
    // main window's middle as long as that lies less than 380 pixels from its left and top edges.
    const HWND cover = CreateWindowExW(0, L"TrayTestCover", L"Cover", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       mainRect.left - 20, mainRect.top - 20, 400, 400, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(cover);
    const POINT middle{(mainRect.left + mainRect.right) / 2, (mainRect.top + mainRect.bottom) / 2};
    // Brought to the front again until it stays there, as a user clicks a window that did not come up: under
    // Wine, X focus events of the program's own activation that arrive late can hand the front back to it.
    ULONGLONG inFrontSince = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            PumpMessages();
            // A window can be in the foreground without being on top at this point, and the other
            // way round, so both are asked.
            if (GetForegroundWindow() != cover || WindowFromPoint(middle) != cover) {
                SetForegroundWindow(cover);
                SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                // Losing the front resets the clock, so the 300 ms have to be unbroken.
                inFrontSince = 0;
                return false;
            }
            if (inFrontSince == 0) {
                inFrontSince = GetTickCount64();
            }
            return GetTickCount64() - inFrontSince >= Scaled(300);
        },
        "the other window in front for 300 ms"))
        << FrontAndAt(middle) << "; the program is process " << running.Id();

    Konfiguration();
    EXPECT_TRUE(WaitFor(
        [&] {
            PumpMessages();
            // The point may hit a control inside the main window; GA_ROOT climbs to its top-level
            // window.
            return GetForegroundWindow() == Main() && GetAncestor(WindowFromPoint(middle), GA_ROOT) == Main();
        },
        "the main window in front again"));
    const auto visible = VisibleTopLevelWindowsOf(running.Id());
    EXPECT_EQ(visible.size(), 2u) << "the main window and the application window, nothing more";
    int mainWindows = 0;
    for (const HWND window : visible) {
        mainWindows += ClassOf(window) == L"TTarvikMainForm";
    }
    EXPECT_EQ(mainWindows, 1);

    DestroyWindow(cover);
    PumpMessages();
    UnregisterClassW(L"TrayTestCover", GetModuleHandleW(nullptr));
}

class BeendenTest : public TrayTest, public testing::WithParamInterface<bool> {};

TEST_P(BeendenTest, GivesTheAdapterBackAndEndsWithoutAnyUnplugHandling) {
    const bool adapter = GetParam();
    Start();
    if (adapter) {
        ASSERT_TRUE(PlugAdapter());
        ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
        EXPECT_TRUE(AdapterOpen()) << "the held adapter's device is open";
    } else {
        Konfiguration();
        ASSERT_TRUE(WaitShown());
        EXPECT_FALSE(AdapterOpen());
    }
    ASSERT_TRUE(WaitFor([this] { return IsWindowVisible(App()) != FALSE; }, "the taskbar button"));
    ASSERT_TRUE(IconOnScreen());
    // Taken just before the command and after the last expected report, so a call or report made
    // on the way out shows as a difference.
    const auto calls = hidsim::ReadCalls();
    const auto reports = hidsim::ReadReports(kAdapterFile);

    Beenden();
    const Ending ending = FollowToTheEnd(Main(), App());
    EXPECT_EQ(ending.exitCode, std::optional<DWORD>(0));
    EXPECT_FALSE(ending.hiddenOnTheWay) << "the window was hidden before the end";
    EXPECT_TRUE(WaitFor([] { return !IconOnScreen(); }, "the icon gone from the notification area"));
    EXPECT_FALSE(AdapterOpen());
    EXPECT_EQ(hidsim::ReadCalls(), calls) << "no device was asked anything on the way out";
    EXPECT_EQ(hidsim::ReadReports(kAdapterFile), reports) << "nothing was sent on the way out";
}

INSTANTIATE_TEST_SUITE_P(TrayTest, BeendenTest, testing::Bool(), AdapterCaseName);

TEST_F(TrayTest, TaskbarCreatedBringsALostIconBack) {
    Program& running = Start();
    const DWORD id = running.Id();
    ASSERT_TRUE(WaitFor(IconOnScreen, "the icon in the notification area"));

    ShellForgetsIcon(Tray());
    // The icon must be seen to be gone first; otherwise the check after the broadcast could pass
    // on the old one.
    ASSERT_TRUE(WaitFor([] { return !IconOnScreen(); }, "the icon lost"));
    SaveScreenshot(L"mend-1-lost");
    BroadcastTaskbarCreated();
    EXPECT_TRUE(WaitFor(IconOnScreen, "the icon back"));
    SaveScreenshot(L"mend-2-back");

    // It is the program's icon again: a click on it opens the menu.
    Click(kIconSlot);
    ASSERT_TRUE(WaitFor([id] { return OpenMenuOf(id) != nullptr; }, "the tray menu open"));
    EXPECT_TRUE(DismissMenu(id, Dismissal::Escape));
    EXPECT_TRUE(VisibleTopLevelWindowsOf(id).empty());

    // A shell that comes back while the icon is there gets no second icon.
    const int knob = KnobPixelsOnScreen();
    BroadcastTaskbarCreated();
    Settle();
    EXPECT_EQ(KnobPixelsOnScreen(), knob);
}

TEST_F(TrayTest, MinimisingPutsALostIconBack) {
    Start();
    ASSERT_TRUE(WaitFor(IconOnScreen, "the icon in the notification area"));
    ShellForgetsIcon(Tray());
    ASSERT_TRUE(WaitFor([] { return !IconOnScreen(); }, "the icon lost"));

    Konfiguration();
    ASSERT_TRUE(WaitShown());
    // Minimising hides the window and adds the icon again, without a TaskbarCreated message.
    PostMessageW(Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitShown(false));
    EXPECT_TRUE(WaitFor(IconOnScreen, "the icon back"));
}

// The shell's answer (true: yes) to every call: each step makes its one call whatever the shell said before.
class NotificationCallsTest : public TrayTest, public testing::WithParamInterface<bool> {};

TEST_P(NotificationCallsTest, EachStepMakesItsOneCallWhateverTheShellAnswered) {
    // Set up before the program starts, since the first NIM_ADD comes during the start.
    FakeNotificationArea shell(GetParam());
    ASSERT_TRUE(shell.InFront());
    Program& running = Start();
    // Kept in a variable because the calls are looked up by this handle once more after the
    // program has ended.
    const HWND tray = Tray();
    std::vector<std::string> expected{"NIM_ADD"};
    // Captures `expected` by reference, so later additions to the list count in the next check.
    const auto callsAsExpected = [&] { return WaitFor([&] { return shell.CallsFor(tray) == expected; }, "the calls"); };
    EXPECT_TRUE(callsAsExpected()) << "at start";
    // Done twice to show that an icon already added does not hold back the next NIM_ADD: the list
    // has three of them before Beenden.
    for (const char* minimise : {"first minimise", "second minimise"}) {
        SCOPED_TRACE(minimise);
        Konfiguration();
        ASSERT_TRUE(WaitShown());
        PostMessageW(Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(WaitShown(false));
        expected.push_back("NIM_ADD");
        EXPECT_TRUE(callsAsExpected());
    }
    Beenden();
    EXPECT_EQ(running.WaitForExit(), std::optional<DWORD>(0));
    expected.push_back("NIM_DELETE");
    // No wait is needed here: the program has ended and can make no more calls.
    EXPECT_EQ(shell.CallsFor(tray), expected);
}

INSTANTIATE_TEST_SUITE_P(TrayTest, NotificationCallsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ShellSaysYes" : "ShellSaysNo";
                         });

TEST_F(TrayTest, TaskbarCreatedAfterBeendenAddsNoIcon) {
    Program& running = Start();
    ASSERT_TRUE(WaitFor(IconOnScreen, "the icon in the notification area"));
    Beenden();
    // The shell may come back at any moment of the way out.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    // Broadcasts without a pause to hit the moments between the removal of the icon and the end of
    // the process, where an icon added again would be left behind. The deadline ends the loop if
    // the program hangs.
    while (running.Running() && GetTickCount64() < deadline) {
        BroadcastTaskbarCreated();
    }
    EXPECT_EQ(running.WaitForExit(), std::optional<DWORD>(0));
    BroadcastTaskbarCreated();
    Settle(500);
    EXPECT_FALSE(IconOnScreen());
}

}  // namespace
}  // namespace e2e
