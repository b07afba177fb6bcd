/*
 * Puts the running program through closes, minimises and session-end messages, and checks whether
 * it hides or exits. Most requests come from tables, so one test body covers several ways of
 * asking. The expected rule has two sides: a close normally hides the window, but after the main
 * window has been asked about a session end that was then cancelled, a close ends the program.
 * Since much of what is checked is that nothing happened, the tests call Settle before looking,
 * which leaves time for a late effect to show.
 */
#include <windows.h>

#include <functional>
#include <vector>

#include "harness/tray_fixture.h"

namespace e2e {
namespace {

using CloseRulesTest = TrayProgramTest;

// The bit is the one the box sets in the report's option byte. Inv2, 0x02, is missing from the
// table because HideRuleTest ticks it before the first request.
struct Box {
    const wchar_t* caption;
    BYTE bit;
};

// Ticks the boxes one after another; each close or minimise case adds one and checks all.
const Box kBoxes[] = {{design::Caption(design::Inv1), 0x01},          {design::Caption(design::Inv3), 0x04},
                      {design::Caption(design::Inv4), 0x08},         {design::Caption(design::Inv5), 0x10},
                      {design::Caption(design::CH1_2), 0x20}, {design::Caption(design::CH3_4), 0x40}};

// Both windows are passed to every request, so requests aimed at either one, or at whatever has
// the focus, fit one table.
struct Request {
    const char* name;
    std::function<void(HWND main, HWND app)> make;
};

const Request kCloseButton{"the close button, clicked",
                           [](HWND main, HWND) { Click(PointWhereHitTestIs(main, HTCLOSE)); }};
const Request kAltF4{"Alt+F4", [](HWND, HWND) { PressAltF4(); }};
// Posted, not sent: the test goes on at once and watches the result from outside, as with a real
// menu choice.
const Request kSystemMenuClose{"Close in the system menu",
                               [](HWND main, HWND) { PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }};
// The taskbar button belongs to the application window, so its menu command goes there and not to
// the main window.
const Request kTaskbarMenuClose{"Close on the taskbar button's menu",
                                [](HWND, HWND app) { PostMessageW(app, WM_SYSCOMMAND, SC_CLOSE, 0); }};
const Request kCloseToApplication{"WM_CLOSE to the application window",
                                  [](HWND, HWND app) { PostMessageW(app, WM_CLOSE, 0, 0); }};
const Request kCloseToMain{"WM_CLOSE to the main window", [](HWND main, HWND) { PostMessageW(main, WM_CLOSE, 0, 0); }};

const Request kCloseRequests[] = {kCloseButton,      kAltF4,           kSystemMenuClose,
                                  kTaskbarMenuClose, kCloseToApplication, kCloseToMain};

const Request kMinimiseRequests[] = {
    {"the minimise button, clicked", [](HWND main, HWND) { Click(PointWhereHitTestIs(main, HTMINBUTTON)); }},
    {"Minimize in the system menu", [](HWND main, HWND) { PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
};

class HideRuleTest : public CloseRulesTest {
protected:
    // Each request hides the window and its taskbar button and changes nothing else; "Konfiguration..."
    // brings it back, normal and not minimised, and the next box click reaches the held adapter.
    void ExpectEachOnlyHides(const std::vector<Request>& requests) {
        Program& running = Start();
        ASSERT_TRUE(PlugAdapter());
        ASSERT_TRUE(WaitInFront());
        // Mirrors the option state the program should hold. It lives across all the rounds, so a
        // request that lost or changed an option shows up in the next report.
        BYTE bits = 0x02;
        ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), bits));
        size_t box = 0;
        for (const Request& request : requests) {
            SCOPED_TRACE(request.name);
            // The handles are looked up anew in each round.
            request.make(Main(), App());
            EXPECT_TRUE(WaitShown(false));
            EXPECT_TRUE(WaitFor([this] { return !IsWindowVisible(App()); }, "the taskbar button gone"));
            Settle();
            EXPECT_TRUE(running.Running());
            EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty());
            EXPECT_TRUE(IconOnScreen()) << "the icon stays";
            EXPECT_TRUE(AdapterOpen()) << "the adapter stays held";
            EXPECT_TRUE(OptionControlsEnabled());
            for (const Box& each : kBoxes) {
                // Checks the ticks while the window is hidden. In the third round bits is 0x07, so
                // Inv1 and Inv3 must be ticked and the other four not.
                EXPECT_EQ(IsChecked(Control(each.caption)), (bits & each.bit) != 0);
            }

            Konfiguration();
            ASSERT_TRUE(WaitShown());
            EXPECT_TRUE(WaitFor([this] { return IsWindowVisible(App()) != FALSE; }, "the taskbar button back"));
            EXPECT_TRUE(WaitInFront());
            EXPECT_FALSE(IsIconic(Main()));
            EXPECT_FALSE(IsIconic(App()));
            // Each round ticks one new box: 0x02 becomes 0x03, then 0x07, up to 0x7F after six. A
            // request list must therefore not be longer than kBoxes, or this index runs past its
            // end.
            bits |= kBoxes[box].bit;
            EXPECT_TRUE(ClickBoxAndExpectReport(kBoxes[box].caption, bits));
            ++box;
        }
    }
};

TEST_F(HideRuleTest, EveryCloseRequestOnlyHidesTheWindow) {
    ExpectEachOnlyHides({std::begin(kCloseRequests), std::end(kCloseRequests)});
}

TEST_F(HideRuleTest, MinimisingOnlyHidesTheWindow) {
    ExpectEachOnlyHides({std::begin(kMinimiseRequests), std::end(kMinimiseRequests)});
}

// No adapter is plugged in, so the window has not been shown when the closes arrive.
TEST_F(CloseRulesTest, ACloseToTheHiddenWindowChangesNothing) {
    Program& running = Start();
    ASSERT_TRUE(WaitFor(IconOnScreen, "the icon in the notification area"));
    PostMessageW(Main(), WM_CLOSE, 0, 0);
    PostMessageW(App(), WM_CLOSE, 0, 0);
    Settle();
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty());
    EXPECT_TRUE(IconOnScreen());
    Konfiguration();
    EXPECT_TRUE(WaitShown()) << "still answering";
}

// Waits up to five seconds for the reply. If the call fails or times out, 0xBAD normally stays in
// place, which matches neither the 0 nor the 1 that callers expect.
LRESULT Ask(HWND window, UINT message, WPARAM wParam) {
    DWORD_PTR answer = 0xBAD;
    SendMessageTimeoutW(window, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

TEST_F(CloseRulesTest, EveryWindowSaysYesToTheSessionEndQuery) {
    Program& running = Start();
    ASSERT_TRUE(PlugAdapter());
    ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
    // The application window and the tray window say yes without changing the close rule.
    EXPECT_EQ(Ask(App(), WM_QUERYENDSESSION, 0), 1);
    EXPECT_EQ(Ask(Tray(), WM_QUERYENDSESSION, 0), 1);
    // This close comes before the main window is queried, so it shows that queries to the other
    // two windows leave the hiding rule alone.
    PostMessageW(Main(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitShown(false));
    Settle();
    EXPECT_TRUE(running.Running());

    Konfiguration();
    ASSERT_TRUE(WaitShown());
    EXPECT_EQ(Ask(Main(), WM_QUERYENDSESSION, 0), 1);
    Settle();
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(IsWindowVisible(Main()));
    EXPECT_TRUE(IsWindowVisible(App()));
    EXPECT_TRUE(OptionControlsEnabled());
    EXPECT_TRUE(IsChecked(Control(design::Caption(design::Inv2))));
    EXPECT_TRUE(AdapterOpen());
    // Inv2 is still set from before the queries: 0x02 with 0x04 makes 0x06.
    EXPECT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv3), 0x06));
}

struct CancelledEndCase {
    const char* name;
    bool adapter;  // and so the window shown
    Request close;
};

const CancelledEndCase kCancelledEndCases[] = {
    {"in the tray, WM_CLOSE to the main window", false, kCloseToMain},
    {"shown with the adapter, WM_CLOSE to the main window", true, kCloseToMain},
    {"shown with the adapter, the close button", true, kCloseButton},
    {"shown with the adapter, Alt+F4", true, kAltF4},
    {"shown with the adapter, Close on the taskbar button's menu", true, kTaskbarMenuClose},
};

class CancelledEndTest : public CloseRulesTest, public testing::WithParamInterface<CancelledEndCase> {};

// A query followed by WM_ENDSESSION with wParam 0 is how Windows reports a session end that was
// called off. The program must carry on unchanged, yet treat the next close as final.
TEST_P(CancelledEndTest, ACloseEndsTheProgram) {
    const CancelledEndCase& test = GetParam();
    Program& running = Start();
    if (test.adapter) {
        ASSERT_TRUE(PlugAdapter());
        ASSERT_TRUE(WaitInFront());
        ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
    }
    // Taken before the two messages, so the same comparison serves the case in the tray and the
    // case with the window shown.
    const auto visible = VisibleTopLevelWindowsOf(running.Id());
    EXPECT_EQ(Ask(Main(), WM_QUERYENDSESSION, 0), 1);
    EXPECT_EQ(Ask(Main(), WM_ENDSESSION, 0), 0);
    Settle();
    EXPECT_TRUE(running.Running()) << "the session goes on, and so does the program";
    EXPECT_EQ(VisibleTopLevelWindowsOf(running.Id()), visible);
    EXPECT_TRUE(test.adapter ? OptionControlsEnabled() : OptionControlsDisabled());
    // Read just before the close and compared after the exit: shutting down must add no recorded
    // HID call.
    const auto calls = hidsim::ReadCalls();

    // Fetched while the program still runs, since its windows are gone by the time FollowToTheEnd
    // has finished.
    const HWND main = Main();
    const HWND app = App();
    test.close.make(main, app);
    const Ending ending = FollowToTheEnd(main, app);
    EXPECT_EQ(ending.exitCode, std::optional<DWORD>(0));
    // Without the adapter the window is hidden from the start, so the question has a meaning only
    // when it was shown.
    if (test.adapter) {
        EXPECT_FALSE(ending.hiddenOnTheWay) << "the close passed without hiding the window first";
    }
    EXPECT_TRUE(WaitFor([] { return !IconOnScreen(); }, "the icon gone"));
    EXPECT_FALSE(AdapterOpen());
    EXPECT_EQ(hidsim::ReadCalls(), calls);
}

INSTANTIATE_TEST_SUITE_P(CloseRulesTest, CancelledEndTest, testing::ValuesIn(kCancelledEndCases),
                         [](const testing::TestParamInfo<CancelledEndCase>& info) {
                             // Test names may not hold the spaces, commas and plus signs of the
                             // case names.
                             return AsTestName(info.param.name);
                         });

TEST_F(CloseRulesTest, TheEndOfTheSessionAtTheMainWindowIsAnsweredAndChangesNothing) {
    Program& running = Start();
    ASSERT_TRUE(PlugAdapter());
    ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
    // wParam 1 says the session really ends, but at the main window this must be answered with 0
    // and nothing more.
    EXPECT_EQ(Ask(Main(), WM_ENDSESSION, 1), 0);
    Settle();
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(IsWindowVisible(Main()));
    EXPECT_TRUE(OptionControlsEnabled());
    EXPECT_TRUE(AdapterOpen());
    // No session-end query came first, so a close still only hides.
    PostMessageW(Main(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitShown(false));
    Settle();
    EXPECT_TRUE(running.Running());
}

class SessionEndTest : public CloseRulesTest, public testing::WithParamInterface<bool> {};

TEST_P(SessionEndTest, AtTheApplicationWindowEndsTheProgram) {
    const bool adapter = GetParam();
    Program& running = Start();
    if (adapter) {
        ASSERT_TRUE(PlugAdapter());
        ASSERT_TRUE(ClickBoxAndExpectReport(design::Caption(design::Inv2), 0x02));
    }
    // The icon has to be there first, or its absence at the end would prove nothing.
    ASSERT_TRUE(WaitFor(IconOnScreen, "the icon in the notification area"));
    EXPECT_EQ(Ask(Main(), WM_QUERYENDSESSION, 0), 1);
    EXPECT_EQ(Ask(App(), WM_QUERYENDSESSION, 0), 1);
    EXPECT_EQ(Ask(Main(), WM_ENDSESSION, 1), 0);
    // The answer is not checked, because the program may exit before it replies.
    Ask(App(), WM_ENDSESSION, 1);
    // Nothing else comes: the session end alone ends the program.
    EXPECT_EQ(running.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitFor([] { return !IconOnScreen(); }, "the icon gone"));
    EXPECT_FALSE(AdapterOpen());
}

// Runs once with the adapter plugged in and once without.
INSTANTIATE_TEST_SUITE_P(CloseRulesTest, SessionEndTest, testing::Bool(), AdapterCaseName);

}  // namespace
}  // namespace e2e
