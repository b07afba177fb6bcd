/*
 * Looks at the main window from another process and compares it with the design: styles, places
 * and sizes of the controls, the order of their creation, the order in which Tab visits them, and
 * the window's place on the screen. Most of this is read through window handles and messages;
 * creation order cannot be read afterwards, so that test listens to system events from before the
 * start. The design test expects every control disabled, while the test that presses Tab needs an
 * adapter present first, as disabled controls take no focus.
 */
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "harness/fixture.h"
#include "harness/input.h"

namespace e2e {
namespace {

using MainWindowTest = ProgramTest;

// The rectangle gives left, top, right and bottom, the last two exclusive: {16, 8, 233, 25} is 217
// wide and 17 high.
struct ExpectedControl {
    const wchar_t* caption;
    const wchar_t* className;
    RECT rect;  // in the inner area; labels take their text's size
};

// The label's size follows its caption in the window's font, "MS Sans Serif" of height 13; measured here
// as the caption's text extent, another way than the program's.
SIZE LabelSize(const wchar_t* caption) {
    // A negative height sets the height of the characters themselves, without the internal leading
    // that a positive one would include; 13 instead of -13 would give a smaller font and other
    // label sizes.
    const HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption, static_cast<int>(std::wcslen(caption)), &size);
    // DeleteObject needs a font that is no longer selected into a device context, so the previous
    // one goes back first.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size;
}

TEST_F(MainWindowTest, DesignAsTheTablesGiveIt) {
    Start();
    const HWND main = Main();
    EXPECT_EQ(ClientSize(main).cx, 246);
    EXPECT_EQ(ClientSize(main).cy, 230);
    const LONG style = GetWindowLongW(main, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "cannot be maximised";
    EXPECT_FALSE(style & WS_THICKFRAME) << "cannot be resized";
    EXPECT_FALSE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);

    // The boxes share left and right edges and follow each other at a distance of 24, with tops
    // from 8 to 176.
    const ExpectedControl checkBoxes[] = {
        {design::Caption(design::Inv1), L"Button", {16, 8, 233, 25}},
        {design::Caption(design::Inv2), L"Button", {16, 32, 233, 49}},
        {design::Caption(design::Inv3), L"Button", {16, 56, 233, 73}},
        {design::Caption(design::Inv4), L"Button", {16, 80, 233, 97}},
        {design::Caption(design::Inv5), L"Button", {16, 104, 233, 121}},
        {design::Caption(design::CH1_2), L"Button", {16, 128, 233, 145}},
        {design::Caption(design::CH3_4), L"Button", {16, 152, 233, 169}},
        {design::Caption(design::CH12_34), L"Button", {16, 176, 233, 193}},
    };
    for (const ExpectedControl& expected : checkBoxes) {
        const HWND box = Control(expected.caption);
        ASSERT_TRUE(box) << "missing: " << testing::PrintToString(std::wstring(expected.caption));
        const RECT rect = RectInParent(box);
        EXPECT_EQ(ClassOf(box), expected.className);
        EXPECT_TRUE(EqualRect(&rect, &expected.rect)) << testing::PrintToString(std::wstring(expected.caption));
        // The mask cuts the button type out of the style bits, so a three-state box or a plain
        // button would fail here.
        EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX) << "two states only";
        EXPECT_FALSE(IsWindowEnabled(box));
        EXPECT_FALSE(IsChecked(box));
    }

    for (const auto& [caption, left, top] : {std::tuple{design::kFromChannel.caption, 39, 204}, std::tuple{design::kToButtons.caption, 142, 204}}) {
        const HWND label = Control(caption);
        ASSERT_TRUE(label);
        const RECT rect = RectInParent(label);
        const SIZE size = LabelSize(caption);
        EXPECT_EQ(ClassOf(label), L"Static");
        EXPECT_EQ(rect.left, left);
        EXPECT_EQ(rect.top, top);
        EXPECT_EQ(rect.right - rect.left, size.cx) << "sized to its caption";
        EXPECT_EQ(rect.bottom - rect.top, size.cy);
        EXPECT_FALSE(IsWindowEnabled(label));
    }

    const HWND spin = SpinEdit();
    const HWND upDown = UpDown();
    ASSERT_TRUE(spin);
    ASSERT_TRUE(upDown);
    RECT spinRect = RectInParent(spin);
    const RECT upDownRect = RectInParent(upDown);
    // Edit and buttons are two windows. Only their common outline is checked, so where the one
    // ends and the other begins is left open.
    UnionRect(&spinRect, &spinRect, &upDownRect);
    const RECT designed{96, 200, 137, 224};
    EXPECT_TRUE(EqualRect(&spinRect, &designed)) << "edit and buttons fill 41 x 24 at 96, 200";
    EXPECT_EQ(TextOf(spin), L"12");
    EXPECT_TRUE(GetWindowLongW(spin, GWL_STYLE) & ES_RIGHT);
    EXPECT_EQ(SendMessageW(spin, EM_GETLIMITTEXT, 0, 0), 2);
    EXPECT_FALSE(IsWindowEnabled(spin));
    EXPECT_FALSE(IsWindowEnabled(upDown));
    // The message packs the upper limit into the low word and the lower limit into the high word.
    const LRESULT range = SendMessageW(upDown, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(HIWORD(range), 3) << "minimum";
    EXPECT_EQ(LOWORD(range), 12) << "maximum";
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, 0), 12);
}

// The windows whose creation the system reported, in its order: what accessibility tools and window
// enumeration learn of a window's controls.
std::vector<HWND>* reportedCreations = nullptr;

// An event hook passes no data of its own to the callback, so the list is reached through the
// global pointer. The hook is set out of context, which means that the calls come on the thread
// that set it, while that thread takes messages; the list therefore needs no lock.
void CALLBACK RecordCreation(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    // Creation is also reported for objects inside a window, such as a caret; these two
    // identifiers leave only the windows themselves.
    if (reportedCreations && object == OBJID_WINDOW && child == CHILDID_SELF) {
        reportedCreations->push_back(window);
    }
}

TEST_F(MainWindowTest, ControlsAreCreatedInTheDesignsOrder) {
    std::vector<HWND> created;
    reportedCreations = &created;
    // Set before the start, because creations that have already happened are not reported. The
    // program has no process id yet, so the two zeros listen to every process and thread, and the
    // filter comes later.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, RecordCreation, 0, 0,
                                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    ASSERT_TRUE(hook);
    Start();
    std::vector<std::wstring> expected{design::kFromChannel.caption, design::kToButtons.caption, L"spin edit",
                                       L"spin edit buttons"};
    for (const design::OptionBit bit : {design::CH12_34, design::CH3_4, design::CH1_2, design::Inv5, design::Inv4,
                                        design::Inv3, design::Inv2, design::Inv1}) {
        expected.push_back(design::Caption(bit));
    }
    std::vector<std::wstring> controls;
    // The reports come to this thread as messages.
    WaitFor(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            // Filtered afresh at each poll, since the hook hears the whole desktop and only direct
            // children of the main window count. An unexpected extra control stays in the list and
            // makes the final comparison fail.
            controls.clear();
            for (const HWND window : created) {
                if (GetParent(window) == Main()) {
                    controls.push_back(ControlName(window));
                }
            }
            return controls.size() >= expected.size();
        },
        "every control's creation reported");
    // The hook goes before the pointer is cleared and the list leaves its scope, so no late
    // callback writes into a dead vector.
    UnhookWinEvent(hook);
    reportedCreations = nullptr;
    EXPECT_EQ(controls, expected);
}

TEST_F(MainWindowTest, TabOrderRunsDownTheBoxesToTheSpinEdit) {
    Start();
    std::vector<std::wstring> order;
    // Tab walks the tab stops in window order; while disabled they are skipped, so read the order itself.
    for (HWND child = GetWindow(Main(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) {
            order.push_back(ControlName(child));
        }
    }
    EXPECT_EQ(order, kTabOrder);
}

TEST_F(MainWindowTest, TabRunsFromTheFirstBoxToTheSpinEditAndAround) {
    // Written before the start, so the device is there when the program first looks.
    hidsim::WriteDeviceTable({Adapter(1, 1)});
    Start();
    ASSERT_TRUE(WaitShown());
    const HWND firstBox = Control(design::Caption(design::Inv1));
    ASSERT_TRUE(WaitFor([&] { return FocusOf(Main()) == firstBox; }, "focus on the first box"));
    // From the first box on through every tab stop and around to the first again.
    std::vector<std::wstring> expected(kTabOrder.begin() + 1, kTabOrder.end());
    // With stops A, B and C and the focus on A, the presses land on B, C and A, so the last one
    // shows that the order wraps around.
    expected.push_back(kTabOrder.front());
    std::vector<std::wstring> order;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The focus moves in the other process, some time after the key press. Waiting for it to
        // differ from this value keeps the loop from reading the old control again; if it never
        // moves, the old name is recorded and the comparison fails.
        const HWND before = FocusOf(Main());
        PressKey(VK_TAB);
        WaitFor([&] { return FocusOf(Main()) != before; }, "the focus moved");
        const HWND focused = FocusOf(Main());
        order.push_back(ControlName(focused));
    }
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(hidsim::ReadReports(1).empty()) << "moving the focus sends nothing";
}

TEST_F(MainWindowTest, OuterBottomRightCornerMeetsTheWorkArea) {
    Start();
    // This rectangle includes caption and frame, and the work area leaves out the taskbar, so it
    // is the frame's corner that has to touch the taskbar's edge or the screen's.
    const RECT window = WindowRect(Main());
    const RECT work = PrimaryWorkArea();
    EXPECT_EQ(window.right, work.right);
    EXPECT_EQ(window.bottom, work.bottom);
}

}  // namespace
}  // namespace e2e
