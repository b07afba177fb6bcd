/*
 * Plays a table of plug and unplug scenarios against the running program and checks, step by step,
 * the window, the device reads and the focus changes. The first step's devices are in place before
 * the program starts; each later step lets the user act first and then swaps the device list. The
 * read log and the focus trail are emptied between steps, so an expectation covers its own step
 * alone. At the end a real click on one box shows which device file the program writes to.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/device_files.h"
#include "harness/device_link_fixture.h"

namespace e2e {
namespace {

using hidsim::Report;
using hidsim::SimDevice;

// Exactly one focus event on this box. If the controls were disabled and enabled twice within a
// step, the trail would hold two entries and the comparison would fail.
const Captions kFocusBack = {design::Caption(design::Inv1)};

// Opening a device under this path is expected to fail before its attributes are asked for, so the
// step that uses it lists no calls at all.
const std::wstring kMissingPath = L"C:\\hidsim\\devlink-missing";

// The first number is the one that appears in the call log, the second the number of the device
// file. They are equal here, but Adapter(5, 2) in the table logs "attributes 5" and "caps 5" while
// its tick lands in file 2.
const SimDevice kAdapter1 = Adapter(1, 1);
const SimDevice kAdapter2 = Adapter(2, 2);
const SimDevice kOther3 = OtherDevice(3, 3);
const SimDevice kOther4 = OtherDevice(4, 4);

// The expected calls follow the rule that attributes are read once for a newly listed device, in
// list order, and again only if that failed; capabilities are read just for an adapter about to be
// taken, and are then kept. So a second adapter plugged in while one is held costs "attributes 2"
// and no "caps 2". An unplugged HID device makes the program let go and choose again, which shows
// a hidden window, while a newly plugged one leaves a held adapter and its window alone. The last
// number of an entry is the file that the final click must reach.
const Scenario kScenarios[] = {
    {"AdapterPresentAtStart",
     {{.what = "start", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
    {"AdapterPluggedInLater",
     {{.what = "start with another device", .devices = {kOther3}, .seen = Seen::Hidden, .calls = {Attributes(3)}},
      {.what = "adapter plugged in", .devices = {kOther3, kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(1), Caps(1)}, .focus = kFocusBack}},
     1},
    {"NoHidDeviceAtStart",
     {{.what = "start", .devices = {}, .seen = Seen::Hidden, .calls = {}},
      {.what = "adapter plugged in", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
    {"TwoAdaptersTheFirstIsHeldAndUnpluggingTheSecondRetakesIt",
     {{.what = "start", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(2), Caps(1)}, .focus = kFocusBack},
      {.what = "second unplugged", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {}, .focus = kFocusBack}},
     1},
    {"TwoAdaptersTheFirstInListOrderIsHeldNotTheLowestInstance",
     {{.what = "start", .devices = {Adapter(5, 2), kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(5), Attributes(1), Caps(5)}, .focus = kFocusBack}},
     2},
    {"SecondAdapterPluggedInWhileOneIsHeldChangesNothing",
     {{.what = "start", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack},
      {.what = "second adapter plugged in", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown,
       .calls = {Attributes(2)}, .focus = {}}},
     1},
    {"HeldAdapterUnpluggedTheOtherIsTakenInTheSameRescan",
     {{.what = "start", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(2), Caps(1)}, .focus = kFocusBack},
      {.what = "held adapter unplugged", .devices = {kAdapter2}, .seen = Seen::Shown, .calls = {Caps(2)},
       .focus = kFocusBack}},
     2},
    {"HeldAdapterUnpluggedAloneHidesAndDisables",
     {{.what = "start", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "held adapter unplugged", .devices = {kOther3}, .seen = Seen::Hidden, .calls = {}, .focus = {}},
      {.what = "plugged in again: a new device object", .devices = {kOther3, kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(1), Caps(1)}, .focus = kFocusBack}},
     1},
    {"OtherDeviceUnpluggedWhileHeldShowsTheHiddenWindowAgain",
     {{.what = "start", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "window closed, then the other device unplugged", .before = UserAct::HidesWindow,
       .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {}, .focus = kFocusBack}},
     1},
    {"OtherDeviceUnpluggedWithTwoAdaptersTakesTheFirstInTheList",
     {{.what = "start", .devices = {kAdapter1, kAdapter2, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(2), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "held adapter unplugged", .devices = {kAdapter2, kOther3}, .seen = Seen::Shown, .calls = {Caps(2)},
       .focus = kFocusBack},
      {.what = "the first adapter back, listed behind the others", .devices = {kAdapter1, kAdapter2, kOther3},
       .seen = Seen::Shown, .calls = {Attributes(1)}, .focus = {}},
      {.what = "other device unplugged", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown, .calls = {},
       .focus = kFocusBack}},
     2},
    {"OtherDevicePluggedInWhileHeldLeavesAHiddenWindowHidden",
     {{.what = "start", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack},
      {.what = "window closed, then another device plugged in", .before = UserAct::HidesWindow,
       .devices = {kAdapter1, kOther3}, .seen = Seen::HiddenHolding, .calls = {Attributes(3)}, .focus = {}}},
     1},
    {"NodeChangeWithTheSameHidDevicesWhileHeldChangesNothing",
     {{.what = "start", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "window closed, then a non-HID node change", .before = UserAct::HidesWindow,
       .devices = {kAdapter1, kOther3}, .seen = Seen::HiddenHolding, .calls = {}, .focus = {}},
      {.what = "opened from the tray, then a non-HID node change", .before = UserAct::ShowsWindow,
       .devices = {kAdapter1, kOther3}, .seen = Seen::Shown, .calls = {}, .focus = {}}},
     1},
    {"CapabilitiesUnreadableUntilALaterDeviceChange",
     {{.what = "start", .devices = {WithoutCaps(kAdapter1)}, .seen = Seen::Hidden,
       .calls = {Attributes(1), Caps(1)}},
      // Were a change raised, the free adapter would be asked for its capabilities again.
      {.what = "non-HID node change", .devices = {WithoutCaps(kAdapter1)}, .seen = Seen::Hidden, .calls = {}},
      {.what = "capabilities readable, same devices", .devices = {kAdapter1}, .seen = Seen::Hidden, .calls = {}},
      {.what = "another device plugged in", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(3), Caps(1)}, .focus = kFocusBack}},
     1},
    {"OutputReportLengthTwoIsNeverHeld",
     {{.what = "start", .devices = {WithLength(kAdapter1, 2)}, .seen = Seen::Hidden,
       .calls = {Attributes(1), Caps(1)}},
      {.what = "another device plugged in: capabilities kept", .devices = {WithLength(kAdapter1, 2), kOther3},
       .seen = Seen::Hidden, .calls = {Attributes(3)}},
      {.what = "a right adapter plugged in", .devices = {WithLength(kAdapter1, 2), kOther3, kAdapter2},
       .seen = Seen::Shown, .calls = {Attributes(2), Caps(2)}, .focus = kFocusBack}},
     2},
    {"OutputReportLengthFourIsNeverHeld",
     {{.what = "start", .devices = {WithLength(kAdapter1, 4)}, .seen = Seen::Hidden,
       .calls = {Attributes(1), Caps(1)}},
      {.what = "another device plugged in: capabilities kept", .devices = {WithLength(kAdapter1, 4), kOther3},
       .seen = Seen::Hidden, .calls = {Attributes(3)}},
      {.what = "a right adapter plugged in", .devices = {WithLength(kAdapter1, 4), kOther3, kAdapter2},
       .seen = Seen::Shown, .calls = {Attributes(2), Caps(2)}, .focus = kFocusBack}},
     2},
    {"UnplugWhileNothingIsHeldHasNoEffect",
     {{.what = "start", .devices = {kOther3, kOther4}, .seen = Seen::Hidden, .calls = {Attributes(3), Attributes(4)}},
      {.what = "opened from the tray, then a device unplugged", .before = UserAct::ShowsWindow,
       .devices = {kOther3}, .seen = Seen::ShownIdle, .calls = {}, .focus = {}},
      // The window stays up, so no box gets the focus.
      {.what = "adapter plugged in", .devices = {kOther3, kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(1), Caps(1)}, .focus = {}}},
     1},
    {"DeviceThatCannotBeOpenedIsTriedAgainAtTheNextRescan",
     {{.what = "start", .devices = {WithPath(kAdapter1, kMissingPath)}, .seen = Seen::Hidden, .calls = {}},
      {.what = "now it opens", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
    {"DeviceWhoseAttributesCannotBeReadIsTriedAgainAtTheNextRescan",
     {{.what = "start", .devices = {WithoutAttributes(kAdapter1)}, .seen = Seen::Hidden, .calls = {Attributes(1)}},
      {.what = "now it answers", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
};

// Joins the fixture to the table: every scenario gets its own fixture object, and with it a fresh
// focus trail and program start.
class DeviceLinkScenario : public DeviceLinkTest, public testing::WithParamInterface<Scenario> {};

// Finds the device files that a scenario touches in any step by comparing paths, so the result
// holds file numbers and not the numbers of the call log. For Adapter(5, 2) beside kAdapter1 it
// gives {1, 2}. A device with the missing path matches no number and adds nothing.
std::vector<int> FilesOf(const Scenario& scenario) {
    std::vector<int> files;
    // The upper bound must cover the highest file number in the table, which is 4 now. A device
    // with a file above 5 would be left out of the checks for stray reports. As the number runs in
    // the outer loop, the result is in ascending order.
    for (int n = 1; n <= 5; ++n) {
        for (const Step& step : scenario.steps) {
            for (const SimDevice& device : step.devices) {
                // A device mostly stays listed over several steps, so the search keeps its number
                // from being added twice.
                if (device.path == hidsim::DevicePath(n) && std::find(files.begin(), files.end(), n) == files.end()) {
                    files.push_back(n);
                }
            }
        }
    }
    return files;
}

// Compares calls and focus as whole lists, so an extra read, a missing one or a changed order
// fails the step just as a wrong window state does.
TEST_P(DeviceLinkScenario, EachStepShowsExactlyThis) {
    const Scenario& scenario = GetParam();
    // Needs at least one step: front() on an empty list is undefined.
    const Step& first = scenario.steps.front();
    {
        // The braces end this trace before the loop, or failures in later steps would carry the
        // start's label as well.
        SCOPED_TRACE(first.what);
        // Waits for the window if the step expects it, otherwise for the expected number of calls.
        // With no calls expected that wait ends at once, and only the settling time afterwards
        // gives the program a chance to do something wrong. A fatal failure in the helper leaves
        // just the helper, so the checks below still run.
        StartWith(first);
        ExpectWindow(first.seen);
        EXPECT_EQ(hidsim::ReadCalls(), first.calls);
        EXPECT_EQ(TakeFocusTrail(), first.focus);
    }
    // Step 0 was the start, so a scenario with a single step skips this loop.
    for (std::size_t i = 1; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        SCOPED_TRACE(step.what);
        // Has to come before the device change, since it also empties the call log and the focus
        // trail, even when the user does nothing. Without that, the second step of
        // AdapterPluggedInLater would still show "attributes 3" from the start.
        Act(step.before);
        // The broadcast returns once the program has handled it, so whatever the rescan does is done by now.
        SetDevices(step.devices);
        ExpectWindow(step.seen);
        EXPECT_EQ(hidsim::ReadCalls(), step.calls);
        // Focus events reach the hook through this thread's message queue, some time after the
        // focus moved. The pause lets them arrive before the trail is taken.
        Settle(100);
        EXPECT_EQ(TakeFocusTrail(), step.focus);
    }

    Settle();
    // These files must be read before the click below, which writes a report itself. The held
    // adapter's file is included: taking it must not send anything either.
    const std::vector<int> files = FilesOf(scenario);
    for (int file : files) {
        EXPECT_TRUE(hidsim::ReadReports(file).empty()) << "nothing is sent on taking an adapter: dev" << file;
    }
    // The click must add one report to the held file and none to the others. After
    // HeldAdapterUnpluggedTheOtherIsTakenInTheSameRescan, for example, file 2 gets it and file 1
    // stays empty. A scenario that ends with a hidden window has it opened from the tray first.
    if (scenario.heldFile != 0) ExpectTickLandsOn(scenario.heldFile, files);
}

// The scenario's name becomes part of the test's name, so it must be unique in the table and
// consist of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceLinkScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
