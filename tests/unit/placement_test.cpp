/*
 * Checks where the main window goes, using plain rectangles instead of real monitors.
 * PlaceAtPrimaryWorkArea picks the first position, MoveToMonitor carries a position from one
 * monitor to another, and PlaceForShowing decides at showing time whether to move the window and
 * whether to bring it inside the work area. Rectangles are left, top, right, bottom, and monitors
 * left of or above the primary have negative coordinates.
 */
#include "core/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using core::Monitor;
using core::Point;
using core::Rect;

// Outer size of the main window under the usual frame metrics: 246 x 230 inside.
constexpr int kOuterWidth = 252;
constexpr int kOuterHeight = 259;
// The fallback position, returned unchanged when no monitor in the list is marked primary.
constexpr Point kDesign{192, 119};

Monitor Screen(Rect bounds, Rect work, bool primary) { return {bounds, work, primary}; }

struct PlacementCase {
    std::string name;
    std::vector<Monitor> monitors;
    Point expected;
};

// The work area decides the corner, not the full bounds: with the taskbar at the bottom it is 1024
// - 252 = 772 and 738 - 259 = 479. A taskbar at the top or left changes nothing, since right and
// bottom stay the same. The primary flag counts, not the place in the list; of two primaries the
// first is taken.
TEST(Placement, BottomRightOfThePrimaryWorkArea) {
    const Rect full{0, 0, 1024, 768};
    const std::vector<PlacementCase> cases = {
        {"taskbar at the bottom", {Screen(full, {0, 0, 1024, 738}, true)}, {1024 - kOuterWidth, 738 - kOuterHeight}},
        {"taskbar at the right", {Screen(full, {0, 0, 964, 768}, true)}, {964 - kOuterWidth, 768 - kOuterHeight}},
        {"taskbar at the top", {Screen(full, {0, 30, 1024, 768}, true)}, {1024 - kOuterWidth, 768 - kOuterHeight}},
        {"taskbar at the left", {Screen(full, {60, 0, 1024, 768}, true)}, {1024 - kOuterWidth, 768 - kOuterHeight}},
        {"primary first of two",
         {Screen(full, {0, 0, 1024, 738}, true), Screen({1024, 0, 2944, 1080}, {1024, 0, 2944, 1040}, false)},
         {1024 - kOuterWidth, 738 - kOuterHeight}},
        {"primary third of three",
         {Screen({-1920, 0, 0, 1080}, {-1920, 0, 0, 1040}, false), Screen({0, -900, 1600, 0}, {0, -900, 1600, 0}, false),
          Screen(full, {0, 0, 1024, 738}, true)},
         {1024 - kOuterWidth, 738 - kOuterHeight}},
        {"first primary wins", {Screen(full, {0, 0, 1024, 738}, true), Screen({1024, 0, 2048, 768}, {1024, 0, 2048, 768}, true)},
         {1024 - kOuterWidth, 738 - kOuterHeight}},
        {"no primary monitor", {Screen(full, {0, 0, 1024, 738}, false)}, kDesign},
        {"no monitors at all", {}, kDesign},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(core::PlaceAtPrimaryWorkArea(c.monitors, kOuterWidth, kOuterHeight, kDesign), c.expected) << c.name;
    }
}

struct MoveCase {
    std::string name;
    Rect window, current, target;
    Point expected;
};

// The window keeps its offset from the monitor's top left corner, then moves left or up if it
// sticks out at the right or bottom. On the small monitor -800 + 772 = -28 would put the right
// edge at 224, so x becomes 0 - 252 = -252. The third case expects -1820, left of the target: this
// function is not expected to pull a window right or down.
TEST(Placement, MonitorRuleKeepsTheOffsetAndPushesBackInside) {
    const Rect primary{0, 0, 1024, 768};
    const Rect first{-1280, 0, 0, 1024};
    const Rect small{-800, 0, 0, 600};
    const std::vector<MoveCase> cases = {
        {"same offset on a larger first monitor", {772, 479, 1024, 738}, primary, first, {-1280 + 772, 479}},
        {"pushed left and up where it sticks out", {772, 479, 1024, 738}, primary, small, {-252, 600 - 259}},
        {"target above and left", {100, 50, 352, 309}, {1920, 0, 3840, 1080}, primary, {100 - 1920, 50}},
        {"already inside at the same corner", {0, 0, 252, 259}, primary, {0, 0, 800, 600}, {0, 0}},
    };
    for (const MoveCase& c : cases) {
        EXPECT_EQ(core::MoveToMonitor(c.window, c.current, c.target), c.expected) << c.name;
    }
}

TEST(Placement, CreationThenFirstShowingOnAFirstMonitorThatIsNotPrimary) {
    // The window is placed on the primary monitor (index 1), then shown on monitor 0 by the monitor rule.
    const Monitor first = Screen({-800, 0, 0, 600}, {-800, 0, 0, 570}, false);
    const Monitor primary = Screen({0, 0, 1024, 768}, {0, 0, 1024, 738}, true);
    const Point placed = core::PlaceAtPrimaryWorkArea({first, primary}, kOuterWidth, kOuterHeight, kDesign);
    ASSERT_EQ(placed, (Point{772, 479}));
    const Rect window{placed.x, placed.y, placed.x + kOuterWidth, placed.y + kOuterHeight};
    // The monitor's full bounds apply here, not its work area: y is 600 - 259 = 341, where the
    // work area's bottom of 570 would give 311.
    EXPECT_EQ(core::MoveToMonitor(window, primary.bounds, first.bounds), (Point{-252, 341}));
}

// An empty `current` or `target` stands for a monitor whose description could not be had; the
// window then has to stay where it is.
struct ShowingCase {
    std::string name;
    Rect window;
    bool onTarget;
    std::optional<Monitor> current, target;
    bool displayChanged;
    Point expected;
};

class PlaceForShowingTest : public testing::TestWithParam<ShowingCase> {};

TEST_P(PlaceForShowingTest, MovesOnlyTowardsAMonitorItCanDescribe) {
    const ShowingCase& c = GetParam();
    EXPECT_EQ(core::PlaceForShowing(c.window, c.onTarget, c.current, c.target, c.displayChanged), c.expected);
}

const Monitor kPrimary = Screen({0, 0, 1024, 768}, {0, 0, 1024, 738}, true);
const Monitor kFirst = Screen({-1280, 0, 0, 1024}, {-1280, 0, 0, 984}, false);
// The primary monitor after a change to a lower resolution, used to show a window left partly
// outside the screen.
const Monitor kShrunk = Screen({0, 0, 800, 600}, {0, 0, 800, 570}, true);
// Placed at the primary work area's bottom-right corner before the screen changed.
constexpr Rect kPlaced{772, 479, 1024, 738};

// Without a display change, a window on its target stays put. After one, it is brought inside the
// part of the work area that lies on the monitor: 800 - 252 = 548 and 570 - 259 = 311, or 600 -
// 259 = 341 when the reported work area reaches below the monitor. The last case needs both steps
// in order: the move gives x = -508, then the work area's bottom gives y = 984 - 259 = 725. Case
// names become test names, so they may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, PlaceForShowingTest,
    testing::Values(
        ShowingCase{"OnTheTargetNothingMoves", kPlaced, true, kPrimary, kPrimary, false, {772, 479}},
        ShowingCase{"ToTheFirstMonitorWithTheSameOffset", kPlaced, false, kPrimary, kFirst, false, {-1280 + 772, 479}},
        ShowingCase{"TargetNotDescribedTheWindowStays", kPlaced, false, kPrimary, std::nullopt, false, {772, 479}},
        ShowingCase{"TargetNotDescribedAfterADisplayChange", kPlaced, false, kPrimary, std::nullopt, true, {772, 479}},
        ShowingCase{"CurrentNotDescribedTheWindowStays", kPlaced, false, std::nullopt, kFirst, false, {772, 479}},
        ShowingCase{"ShrunkScreenKeepsItInsideTheWorkArea", kPlaced, true, kShrunk, kShrunk, true, {548, 311}},
        ShowingCase{"WorkAreaReportedPastTheShrunkMonitor", kPlaced, true, kPrimary,
                    Screen({0, 0, 800, 600}, {0, 0, 800, 738}, true), true, {548, 341}},
        ShowingCase{"GrownScreenLeavesItWhereItIs", {548, 311, 800, 570}, true, kPrimary, kPrimary, true, {548, 311}},
        ShowingCase{"AboveAndLeftOfTheWorkAreaComesInside", {-300, -40, -48, 219}, true, kShrunk, kShrunk, true,
                    {0, 0}},
        ShowingCase{"MovedToTheFirstMonitorThenInsideItsWorkArea", {772, 800, 1024, 1059}, false, kPrimary, kFirst,
                    true, {-1280 + 772, 984 - 259}}),
    [](const testing::TestParamInfo<ShowingCase>& info) { return info.param.name; });

}  // namespace
