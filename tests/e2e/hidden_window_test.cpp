/*
 * Checks that keys pressed after the main window was hidden, and the tray menu opened and closed,
 * change nothing in that window. One parameterised test gives a control the focus, hides the
 * window, dismisses the menu and then types; the reports, ticks and spin edit text known before
 * the menu opened must still hold afterwards.
 */
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/report_steps.h"
#include "harness/tray_probe.h"

namespace e2e {
namespace {

enum class Focus { Box, SpinEdit };
enum class HideBy { CloseButton, MinimiseButton };
enum class Dismiss { Escape, ClickElsewhere };

struct HiddenCase {
    const char* name;
    Focus focus;
    HideBy hide;
    Dismiss dismiss;
};

class HiddenWindowTest : public ReportTest, public testing::WithParamInterface<HiddenCase> {
protected:
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks;
        // Leaves out the last two captions. Adding 2 to i, rather than subtracting it from the
        // unsigned size, avoids a wrap-around for a short list.
        for (std::size_t i = 0; i + 2 < kOptionCaptions.size(); ++i) ticks.push_back(IsChecked(Box(kOptionCaptions[i])));
        return ticks;
    }
};

// A control of the window had the focus; the window was hidden; the tray menu opened and closed. The keys
// that follow reach no control of the hidden window: no report, no tick, no text changes.
TEST_P(HiddenWindowTest, KeysAfterTheTrayMenuNeverReachTheHiddenWindow) {
    const HiddenCase& c = GetParam();
    StartWithAdapter();
    const DWORD id = program().Id();
    std::vector<std::string> expected;
    if (c.focus == Focus::Box) {
        ClickBox(design::Caption(design::Inv2));
        expected.push_back("00 02 0C");
    } else {
        ClickWindow(SpinEdit());
        PressKey(VK_DOWN);  // 11, all selected: a typed digit would replace it
        expected.push_back("00 00 0B");
    }
    ASSERT_TRUE(ReportsAre(expected));
    const HWND focused = c.focus == Focus::Box ? Box(design::Caption(design::Inv2)) : SpinEdit();
    // If the control did not have the focus before the window was hidden, the keys below could
    // miss it anyway and the test would prove nothing.
    ASSERT_EQ(FocusOf(Main()), focused);

    Click(PointWhereHitTestIs(Main(), c.hide == HideBy::CloseButton ? HTCLOSE : HTMINBUTTON));
    ASSERT_TRUE(WaitShown(false));
    // Taken once the window is hidden, so the comparison covers only what the menu and the keys
    // do.
    const std::vector<bool> ticks = Ticks();
    const std::wstring text = TextOf(SpinEdit());

    Click(kIconSlot);
    ASSERT_TRUE(WaitFor([id] { return OpenMenuOf(id) != nullptr; }, "the tray menu open"));
    if (c.dismiss == Dismiss::Escape) {
        PressKey(VK_ESCAPE);
    } else {
        Click({100, 100});
    }
    // Keys pressed while the menu is still open would go to the menu and not put the hidden window
    // to the test.
    ASSERT_TRUE(WaitFor([id] { return OpenMenuCount(id) == 0; }, "the menu closed"));

    // Each key would show on a control that still had the focus: Space toggles a box, the digit
    // replaces the selected number, and Up steps it.
    PressKey(VK_SPACE);
    TypeText(L"7");
    PressKey(VK_UP);
    EXPECT_TRUE(ReportsAre(expected));
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(TextOf(SpinEdit()), text);
    EXPECT_FALSE(IsWindowVisible(Main()));
    EXPECT_FALSE(IsWindowVisible(App())) << "no taskbar button came up";
}

// Four of the eight combinations, chosen so that any two settings meet at least once: Escape, for
// example, occurs with both focused controls and with both ways of hiding.
INSTANTIATE_TEST_SUITE_P(
    FocusHideDismiss, HiddenWindowTest,
    testing::Values(HiddenCase{"BoxClosedMenuEscaped", Focus::Box, HideBy::CloseButton, Dismiss::Escape},
                    HiddenCase{"BoxMinimisedMenuClickedAway", Focus::Box, HideBy::MinimiseButton,
                               Dismiss::ClickElsewhere},
                    HiddenCase{"SpinEditMinimisedMenuEscaped", Focus::SpinEdit, HideBy::MinimiseButton, Dismiss::Escape},
                    HiddenCase{"SpinEditClosedMenuClickedAway", Focus::SpinEdit, HideBy::CloseButton,
                               Dismiss::ClickElsewhere}),
    [](const testing::TestParamInfo<HiddenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
