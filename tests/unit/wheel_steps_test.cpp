/*
 * Checks that core::WheelSteps turns wheel deltas into whole steps, 120 to a step, signed by
 * direction. Each case feeds its deltas in order to one counter and compares what every Add
 * returned.
 */
#include "core/wheel_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WheelCase {
    std::string name;
    std::vector<int> deltas;
    std::vector<int> steps;  // one per delta
};

class WheelStepsTest : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelStepsTest, EachFullNotchInOneDirectionIsOneStep) {
    // One counter for the whole case, because the part short of a notch carries from one Add to
    // the next.
    core::WheelSteps wheel;
    std::vector<int> steps;
    for (const int delta : GetParam().deltas) {
        steps.push_back(wheel.Add(delta));
    }
    EXPECT_EQ(steps, GetParam().steps);
}

// {90, 90, 60} gives 0, then 180 makes 1 and leaves 60, then 120 makes 1. In {90, -30, -90} the
// turn drops the 90, so -30 and -90 add up to one step back.
INSTANTIATE_TEST_SUITE_P(
    Deltas, WheelStepsTest,
    testing::Values(WheelCase{"OneNotchForward", {120}, {1}}, WheelCase{"TwoNotchesBackward", {-240}, {-2}},
                    WheelCase{"FourQuartersMakeOneStep", {30, 30, 30, 30}, {0, 0, 0, 1}},
                    WheelCase{"TheRestCarriesOver", {90, 90, 60}, {0, 1, 1}},
                    WheelCase{"MoreThanANotchAtOnce", {200, 40}, {1, 1}},
                    WheelCase{"TurningBackDropsTheGatheredPart", {90, -30, -90}, {0, 0, -1}},
                    WheelCase{"TurningForwardDropsTheGatheredPart", {-100, 100, 20}, {0, 0, 1}},
                    WheelCase{"NoDeltaKeepsWhatGathered", {60, 0, 60}, {0, 0, 1}}),
    [](const testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

}  // namespace
