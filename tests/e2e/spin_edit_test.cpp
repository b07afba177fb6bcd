/*
 * Drives the running program's spin edit with keys, clicks, button holds and wheel turns, and
 * checks the reports that reach the simulated adapter, the text shown and, in one test, the
 * selection. The tests begin at 12, and the value stays between 3 and 12. Expected lists hold what
 * was sent since the start, so a surplus report fails the next check. Rows of a table may start
 * from what the row before left, so their order matters.
 */
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/report_steps.h"

namespace e2e {
namespace {

using SpinEditTest = ReportTest;

void DoubleClick(POINT at) {
    Click(at);
    Click(at);
}

ULONGLONG Now() { return GetTickCount64(); }

// Steps of a held button: at the press, 400 ms later, then every 100 ms. Timers fire late, never early,
// so this is the most a hold of `heldMs` can give.
int MostStepsWithin(ULONGLONG heldMs) { return heldMs < 400 ? 1 : 2 + static_cast<int>((heldMs - 400) / 100); }

// `ms` is the least time the button stays down, as Sleep may run over. A caller has to allow for
// extra steps, as the tests at the bounds do.
void HoldButton(POINT at, DWORD ms) {
    ButtonDown(at);
    Sleep(ms);
    ButtonUp();
}

// A row selects, checks the selection, acts, then checks reports, text and selection, all from the
// state the row before left. Typing 0 after the 3 makes 30, which is over the maximum and becomes
// 12; typing 1 over the whole text is under the minimum and becomes 3.
TEST_F(SpinEditTest, TheWorkedSequenceTypedAsAUserWould) {
    StartWithAdapter();
    const auto key = [](WORD virtualKey, bool shift = false, bool control = false) {
        return [=] { PressKey(virtualKey, shift, control); };
    };
    // The presses are captured by copy, since the row runs them after this call's argument is
    // gone.
    const auto keys = [](std::vector<std::function<void()>> presses) {
        return [presses] {
            for (const auto& press : presses) press();
        };
    };
    const auto type = [](const wchar_t* text) { return [text] { TypeText(text); }; };
    const std::function<void()> nothing = [] {};
    // The text stands at the edit's right end, just left of the buttons.
    const auto onTheText = [this] {
        const RECT edit = WindowRect(SpinEdit());
        DoubleClick({WindowRect(UpDown()).left - 6, (edit.top + edit.bottom) / 2});
    };

    struct Row {
        const char* userAction;
        std::function<void()> select;
        EditSelection selected;
        std::function<void()> act;
        std::wstring textAfter;
        EditSelection selectionAfter;
        // Empty when the value does not change: the expected list then stays as it was, and the
        // check shows that nothing was sent, as for Up at 12.
        std::optional<unsigned> channelSent;
    };
    const Row rows[] = {
        {"types 1 over the whole 12", onTheText, {0, 2}, type(L"1"), L"3", {1, 1}, 0x03},
        {"types 0 after the 3 (30)", key(VK_END), {1, 1}, type(L"0"), L"12", {2, 2}, 0x0C},
        {"types 0 over the selected 2", keys({key(VK_END), key(VK_LEFT, true)}), {1, 2}, type(L"0"), L"10", {2, 2},
         0x0A},
        {"Delete on the whole 10", keys({key(VK_HOME), key(VK_END, true)}), {0, 2}, key(VK_DELETE), L"3", {0, 0},
         0x03},
        {"Delete on the whole 3", key('A', false, true), {0, 1}, key(VK_DELETE), L"3", {0, 0}, std::nullopt},
        {"types - before the 3", key(VK_HOME), {0, 0}, type(L"-"), L"3", {1, 1}, std::nullopt},
        {"clicks the up button", nothing, {1, 1}, [this] { Click(UpButton()); }, L"4", {0, 1}, 0x04},
        {"types 9 over the whole 4", nothing, {0, 1}, type(L"9"), L"9", {1, 1}, 0x09},
        {"Up", nothing, {1, 1}, key(VK_UP), L"10", {0, 2}, 0x0A},
        {"Up again", nothing, {0, 2}, key(VK_UP), L"11", {0, 2}, 0x0B},
        {"Up a third time", nothing, {0, 2}, key(VK_UP), L"12", {0, 2}, 0x0C},
        {"Up at the bound", nothing, {0, 2}, key(VK_UP), L"12", {0, 2}, std::nullopt},
        {"types 5 after the 12", key(VK_END), {2, 2}, type(L"5"), L"12", {2, 2}, std::nullopt},
    };

    std::vector<std::string> expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.userAction);
        row.select();
        // A mismatch stops the test, because the later rows would start from the wrong state.
        ASSERT_EQ(SpinSelection(), row.selected) << "selection before";
        row.act();
        if (row.channelSent) expected.push_back(Report(0x00, *row.channelSent));
        ASSERT_TRUE(ReportsAre(expected));
        EXPECT_EQ(TextOf(SpinEdit()), row.textAfter);
        EXPECT_EQ(SpinSelection(), row.selectionAfter) << "selection after";
    }
}

TEST_F(SpinEditTest, AHeldDownButtonStepsAtOnceThenAfter400MsThenEvery100Ms) {
    StartWithAdapter();
    const POINT down = DownButton();
    MoveCursor(down);
    // The clock starts before the press and is read after the release, so `heldMs` is not shorter
    // than the real hold and the upper limit on the steps stays valid.
    const ULONGLONG pressed = Now();
    ButtonDown(down);
    Sleep(300);
    const std::size_t early = hidsim::ReadReports(kAdapterFile).size();
    Sleep(350);
    ButtonUp();
    const ULONGLONG heldMs = Now() - pressed;

    EXPECT_EQ(early, 1u) << "one step at once, none before 400 ms";
    Settle(400);
    const std::vector<std::string> got = ReportTexts(hidsim::ReadReports(kAdapterFile));
    // 0, 400, 500, 600 ms: four steps in 650 ms; one may come late on a busy machine.
    EXPECT_GE(got.size(), 3u);
    // With exactly 650 ms held the limit is 2 + 250 / 100 = 4 steps; a longer hold raises it.
    EXPECT_LE(got.size(), static_cast<std::size_t>(MostStepsWithin(heldMs))) << "held " << heldMs << " ms";
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], Report(0x00, 11 - static_cast<unsigned>(i))) << "step " << i;
    }
    EXPECT_EQ(TextOf(SpinEdit()), std::to_wstring(12 - got.size()));
    EXPECT_TRUE(ReportsAre(got)) << "nothing after the release";
}

TEST_F(SpinEditTest, HeldButtonsStopAtTheBounds) {
    StartWithAdapter();
    // 12 to 3 takes nine steps, the last at 1100 ms; hold well past it.
    HoldButton(DownButton(), 1700);
    std::vector<std::string> expected;
    for (unsigned channel = 11; channel >= 3; --channel) expected.push_back(Report(0x00, channel));
    ASSERT_TRUE(ReportsAre(expected));
    EXPECT_EQ(TextOf(SpinEdit()), L"3");

    // The way back is nine steps too, 4 to 12. The timer alone would allow 2 + 1300 / 100 = 15
    // steps in 1700 ms, so it is the bound that ends them.
    HoldButton(UpButton(), 1700);
    for (unsigned channel = 4; channel <= 12; ++channel) expected.push_back(Report(0x00, channel));
    EXPECT_TRUE(ReportsAre(expected));
    EXPECT_EQ(TextOf(SpinEdit()), L"12");
}

TEST_F(SpinEditTest, EachWheelNotchStepsOnce) {
    StartWithAdapter();
    ClickWindow(SpinEdit());
    struct Turn {
        int notches;
        std::vector<unsigned> channelsSent;
        const wchar_t* textAfter;
    };
    // The value runs on from turn to turn: 12, 9, 11, 12, 11. The third turn has two notches but
    // one report, as a notch at the bound changes nothing.
    const Turn turns[] = {
        {-3, {0x0B, 0x0A, 0x09}, L"9"},
        {+2, {0x0A, 0x0B}, L"11"},
        {+2, {0x0C}, L"12"},  // the second notch is at the bound
        {-1, {0x0B}, L"11"},
    };
    std::vector<std::string> expected;
    for (const Turn& turn : turns) {
        TurnWheel(turn.notches);
        for (unsigned channel : turn.channelsSent) expected.push_back(Report(0x00, channel));
        ASSERT_TRUE(ReportsAre(expected)) << turn.notches << " notches";
        EXPECT_EQ(TextOf(SpinEdit()), turn.textAfter);
    }
}

TEST_F(SpinEditTest, RefusedCharactersSendNothing) {
    StartWithAdapter();
    ClickWindow(SpinEdit());
    struct Refusal {
        const char* what;
        std::vector<WORD> selectKeys;  // with Shift held for all but the first
        const wchar_t* typed;
    };
    const Refusal refusals[] = {
        {"a letter over the whole text", {VK_HOME, VK_END}, L"a"},
        {"a letter at the end", {VK_END}, L"x"},
        {"a third digit at the end", {VK_END}, L"7"},
        {"a third digit at the start", {VK_HOME}, L"5"},
        {"a space", {VK_HOME}, L" "},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        for (std::size_t i = 0; i < refusal.selectKeys.size(); ++i) PressKey(refusal.selectKeys[i], i > 0);
        TypeText(refusal.typed);
        EXPECT_EQ(TextOf(SpinEdit()), L"12");
    }
    EXPECT_TRUE(ReportsAre({}));
    // A field that had stopped taking input would pass the checks above; this step shows that it
    // still works, going from 12 to 11 (0x0B).
    PressKey(VK_DOWN);
    EXPECT_TRUE(ReportsAre({"00 00 0B"})) << "only the step after the refusals";
}

TEST_F(SpinEditTest, LeavingTheFieldSendsNothing) {
    StartWithAdapter();
    ClickWindow(SpinEdit());
    PressKey(VK_HOME);
    PressKey(VK_END, true);
    TypeText(L"5");
    ASSERT_TRUE(ReportsAre({"00 00 05"}));

    PressKey(VK_TAB);
    const HWND firstBox = Box(design::Caption(design::Inv1));
    // The program handles Tab in its own time: without the wait, the space could still go to the
    // edit.
    ASSERT_TRUE(WaitFor([&] { return FocusOf(Main()) == firstBox; }, "the focus on the first box"));
    EXPECT_TRUE(ReportsAre({"00 00 05"})) << "Tab away";
    EXPECT_EQ(TextOf(SpinEdit()), L"5");
    PressKey(VK_SPACE);
    ASSERT_TRUE(ReportsAre({"00 00 05", "00 01 05"})) << "the space bar on the box that took the focus";

    PressKey(VK_TAB, true);
    ASSERT_TRUE(WaitFor([this] { return FocusOf(Main()) == SpinEdit(); }, "the focus back in the spin edit"));
    PressKey(VK_END);
    PressKey(VK_BACK);  // empty: the minimum
    ASSERT_TRUE(ReportsAre({"00 00 05", "00 01 05", "00 01 03"}));
    // One report covers this click: the box adds 0x02 to the 0x01 already set, and the channel
    // stays 3. A separate report for leaving the edit would show up as an extra entry.
    ClickCaption(design::Caption(design::Inv2));
    EXPECT_TRUE(ReportsAre({"00 00 05", "00 01 05", "00 01 03", "00 03 03"})) << "leaving by a click on a box";
    EXPECT_EQ(TextOf(SpinEdit()), L"3");
}

}  // namespace
}  // namespace e2e
