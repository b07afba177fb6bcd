#include <windows.h>

#include <algorithm>

#include "harness/display.h"
#include "harness/tray_fixture.h"

namespace e2e {
namespace {

struct DisplayCase {
    const char* name;
    bool shownBefore;  // shown and hidden again before the screen changes
};

class DisplayChangeTest : public TrayProgramTest, public testing::WithParamInterface<DisplayCase> {};

bool Inside(const RECT& window, const RECT& area) {
    return window.left >= area.left && window.top >= area.top && window.right <= area.right &&
           window.bottom <= area.bottom;
}

// Inside the work area as this process sees it, and inside the screen: Wine 8 hands an already running
// process the new screen but keeps the old work area's bottom, which may lie below the new screen.
testing::AssertionResult ShownInsideTheWorkArea(HWND main) {
    const RECT window = WindowRect(main);
    RECT area = PrimaryWorkArea();
    const SIZE screen = ScreenSize();
    area.right = std::min(area.right, screen.cx);
    area.bottom = std::min(area.bottom, screen.cy);
    if (Inside(window, area)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "window " << window.left << "," << window.top << " - " << window.right
                                       << "," << window.bottom << " outside the work area " << area.left << ","
                                       << area.top << " - " << area.right << "," << area.bottom;
}

// The window was placed at the bottom-right corner of the work area at start; then the screen shrinks
// while the program runs. Shown afterwards, the window lies inside the new work area.
TEST_P(DisplayChangeTest, AWindowShownAfterTheScreenShrankLiesInsideTheNewWorkArea) {
    Start();
    if (GetParam().shownBefore) {
        Konfiguration();
        ASSERT_TRUE(WaitShown());
        PostMessageW(Main(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitShown(false));
    }
    const RECT placed = WindowRect(Main());
    {
        ScreenSizeChange shrunk({800, 600});
        ASSERT_TRUE(shrunk.Applied()) << "ChangeDisplaySettingsExW refused 800x600";
        ASSERT_GT(placed.right, ScreenSize().cx) << "the old place must lie outside the new screen";
        Konfiguration();
        ASSERT_TRUE(WaitShown());
        EXPECT_TRUE(ShownInsideTheWorkArea(Main()));
        const RECT shown = WindowRect(Main());
        EXPECT_EQ(shown.right - shown.left, placed.right - placed.left) << "the size stays";
        EXPECT_EQ(shown.bottom - shown.top, placed.bottom - placed.top);
        PostMessageW(Main(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitShown(false));
    }
    // Back on the larger screen it shows inside it as well.
    Konfiguration();
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(Inside(WindowRect(Main()), {0, 0, ScreenSize().cx, ScreenSize().cy}));
}

INSTANTIATE_TEST_SUITE_P(Showings, DisplayChangeTest,
                         testing::Values(DisplayCase{"NeverShownBefore", false}, DisplayCase{"ShownBefore", true}),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
