/*
 * Tests how tarvik finds the adapter's input nodes, reads them and takes the kernel's filters off,
 * using devices that a Testbed sets up. A hidraw syspath goes into FindInputNodes, the paths that
 * come back go to the readers or to TakeFiltersOff, and the tests move axes through Testbed::Game
 * to see what readers then get. Most tests start from a Bed, which adds the hidraw node before the
 * input device of the same index. Event streams are shared by successive steps of a test, so each
 * step has to consume what it caused before the next one counts events.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "adapter_descriptors.h"
#include "core/joydev_correction.h"
#include "linux/adapter_monitor.h"
#include "linux/event_node.h"
#include "linux/input_nodes.h"
#include "linux/js_node.h"
#include "linux/kernel_filters.h"
#include "linux/udev_handles.h"
#include "linux/unique_fd.h"
#include "testbed.h"

namespace {

using tarvik::AxisReading;
using tarvik::FilterOutcome;

// Collect calls Count and Append on whatever its reader returns, and overload resolution picks the
// pair for AbsChanges or JsEvents. Both pairs must stand before the template: the result types
// live in namespace tarvik, so argument-dependent lookup would not find later overloads in this
// unnamed namespace.
std::size_t Count(const tarvik::AbsChanges& c) { return c.changes.size(); }
void Append(tarvik::AbsChanges& all, const tarvik::AbsChanges& more) {
    all.changes.insert(all.changes.end(), more.changes.begin(), more.changes.end());
    // A later read without an error leaves an earlier error standing; a later error replaces it.
    if (more.error) all.error = more.error;
}
std::size_t Count(const tarvik::JsEvents& e) { return e.events.size(); }
void Append(tarvik::JsEvents& all, const tarvik::JsEvents& more) {
    all.events.insert(all.events.end(), more.events.begin(), more.events.end());
    if (more.error) all.error = more.error;
}

// What a reader gets, waiting a little while fewer than `wanted` have arrived.
template <typename Read>
auto Collect(Read read, int fd, std::size_t wanted) {
    // Reading before the first wait returns data that is already queued at once, and its type
    // becomes the type of the whole result.
    auto all = read(fd);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    pollfd readable{fd, POLLIN, 0};
    // Ends on the count or on the deadline, so a missing event costs two seconds and then shows up
    // as a short result. The result can also hold more than `wanted`, since each read is appended
    // whole; callers that need an exact number assert the size.
    while (Count(all) < wanted && std::chrono::steady_clock::now() < until) {
        ::poll(&readable, 1, 50);
        // Runs even when poll timed out, so the descriptor must be non-blocking; with a blocking
        // one the read could hang past the deadline.
        auto more = read(fd);
        Append(all, more);
    }
    return all;
}
// One adapter at index 0 with both its hidraw node and its input device. Members are built in
// order of declaration, so the testbed exists before the udev context and outlives it.
struct Bed {
    Testbed testbed;
    tarvik::UniqueUdev udev{udev_new()};
    std::string hidraw;
    explicit Bed(const GameNodes::Options& options = {}) {
        hidraw = testbed.AddHidraw({0, kAdapterDescriptor});
        testbed.AddInputDevice(0, options);
    }
    // Looks the nodes up anew on each call, so the result follows devices added or removed in
    // between.
    tarvik::InputNodes Nodes() { return tarvik::FindInputNodes(udev.get(), hidraw); }
};

// Two adapters share one descriptor, and only the second gets an input device. A lookup that
// matched by descriptor alone, instead of by parent, would hand the second adapter's nodes to the
// first.
TEST(GameNodes, AreFoundBesideTheHidrawNodeUnderTheSameHidParent) {
    Testbed testbed;
    tarvik::UniqueUdev udev(udev_new());
    const std::string first = testbed.AddHidraw({0, kAdapterDescriptor});
    const std::string second = testbed.AddHidraw({1, kAdapterDescriptor});
    EXPECT_EQ(tarvik::FindInputNodes(udev.get(), first).event, "") << "no input device yet";
    testbed.AddInputDevice(1);

    // An input device of the same kind exists by now, yet the first adapter still has none of its
    // own.
    const tarvik::InputNodes none = tarvik::FindInputNodes(udev.get(), first);
    EXPECT_EQ(none.event, "");
    EXPECT_EQ(none.joystick, "");
    const tarvik::InputNodes nodes = tarvik::FindInputNodes(udev.get(), second);
    EXPECT_EQ(nodes.event, "/dev/input/event1");
    EXPECT_EQ(nodes.joystick, "/dev/input/js1");
    EXPECT_EQ(nodes.inputSyspath, Testbed::InputSyspath(1));
    // A syspath that does not exist gives empty paths, the same answer as an adapter without an
    // input device.
    EXPECT_EQ(tarvik::FindInputNodes(udev.get(), "/sys/devices/gone/hidraw/hidraw9").event, "");
}

TEST(GameNodes, EventNodeGivesHidInputsFiltersAndTheButtonsOfEachVariant) {
    struct Case {
        GameNodes::Buttons buttons;
        int firstButton;
        bool gamepad;
    };
    for (const Case c :
         {Case{GameNodes::Buttons::Joystick, 0x120, false}, Case{GameNodes::Buttons::Gamepad, 0x130, true}}) {
        GameNodes::Options options;
        options.buttons = c.buttons;
        Bed bed(options);
        // The button goes down before the node is opened. An evdev descriptor gets no events from
        // before its opening, so keysDown has to come from asking for the current state.
        bed.testbed.Game(0).Press(0, true);
        const tarvik::EventNodeReading reading = tarvik::ReadEventNode(bed.Nodes().event);
        ASSERT_EQ(reading.error, 0);
        EXPECT_EQ(reading.identity.vendor, 0x07C0);
        EXPECT_EQ(reading.identity.product, 0x1110);
        EXPECT_EQ(reading.identity.name, "Tarvik RC adapter");
        EXPECT_TRUE(reading.eventTypes.test(EV_ABS));
        EXPECT_TRUE(reading.capabilities.keys.test(c.firstButton));
        // With eight buttons the joystick variant covers 0x120 to 0x127 and never reaches 0x130,
        // so this one bit tells the two variants apart.
        EXPECT_EQ(reading.capabilities.keys.test(0x130), c.gamepad);
        EXPECT_TRUE(reading.keysDown.test(c.firstButton));
        for (const AxisReading& axis : reading.axes) {
            EXPECT_EQ(axis.state, AxisReading::State::Read) << core::GameAxisName(axis.axis);
            // The kernel's HID input code derives both filters from the range of 1023: fuzz is
            // 1023 >> 8 = 3 and flat is 1023 >> 4 = 63. The value 511 is the centre, 1023 / 2
            // rounded down.
            EXPECT_EQ(
                axis.info,
                (core::AbsInfo{.value = 511, .minimum = 0, .maximum = 1023, .fuzz = 3, .flat = 63, .resolution = 0}));
        }
        EXPECT_TRUE(reading.otherAxes.empty());
    }
}

// Each case spoils one property of the device and names the state expected for Z (index 2) and Ry
// (index 4). The reading as a whole still succeeds, with error 0; the trouble is told axis by
// axis.
TEST(GameNodes, BadAnswersOfTheEventNodeComeBackAsValues) {
    struct Case {
        const char* what;
        std::function<void(GameNodes::Options&)> change;
        AxisReading::State z;
        AxisReading::State ry;
        std::vector<int> otherAxes;
    };
    const Case cases[] = {
        {"fewer axes",
         [](auto& o) {
             // Codes 3 and 4 are left out, so Rx and Ry are absent while Z still reads.
             o.absCodes = {0, 1, 2};
         },
         AxisReading::State::Read,
         AxisReading::State::Absent,
         {}},
        {"other codes",
         [](auto& o) {
             // Code 6 stands in place of 2: Z is absent, and 6 is listed in otherAxes instead of
             // being taken for Z.
             o.absCodes = {0, 1, 6, 3, 4};
         },
         AxisReading::State::Absent,
         AxisReading::State::Read,
         {6}},
        {"min = max",
         [](auto& o) {
             // Keyed by axis code: only Z gets the range 500 to 500, so Ry must stay unaffected.
             o.ranges = {{2, {500, 500}}};
         },
         AxisReading::State::NoRange,
         AxisReading::State::Read,
         {}},
        {"an answer of another size",
         [](auto& o) { o.oddAbsAnswer = true; },
         AxisReading::State::OddAnswer,
         AxisReading::State::OddAnswer,
         {}},
    };
    for (const Case& c : cases) {
        GameNodes::Options options;
        c.change(options);
        Bed bed(options);
        const tarvik::EventNodeReading reading = tarvik::ReadEventNode(bed.Nodes().event);
        ASSERT_EQ(reading.error, 0) << c.what;
        EXPECT_EQ(reading.axes[2].state, c.z) << c.what;
        EXPECT_EQ(reading.axes[4].state, c.ry) << c.what;
        EXPECT_EQ(reading.otherAxes, c.otherAxes) << c.what;
    }
    // Only a node that cannot be opened sets the error of the whole reading.
    const tarvik::EventNodeReading missing = tarvik::ReadEventNode("/dev/input/event7");
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(GameNodes, JsNodeGivesJoydevsCorrectionWithTheDeadBandFromThePlug) {
    Bed bed;
    const tarvik::JsNodeReading reading = tarvik::ReadJsNode(bed.Nodes().joystick);
    ASSERT_EQ(reading.error, 0);
    EXPECT_EQ(reading.axisCount, 5);
    EXPECT_EQ(reading.axisMap, (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
    ASSERT_EQ(reading.correction.size(), 5u);
    for (const core::JsCorrection& c : reading.correction) {
        EXPECT_EQ(c.type, core::JsCorrection::kBroken);
        // The dead band runs from 448 to 574, the centre 511 less and plus the flat of 63 that the
        // device had when it was plugged in.
        EXPECT_EQ(c.coef[0], 511 - 63);
        EXPECT_EQ(c.coef[1], 511 + 63);
        EXPECT_TRUE(core::HasDeadBand(c));
    }
    EXPECT_EQ(tarvik::ReadJsNode("/dev/input/js7").error, ENOENT);

    // A node another tool left without a correction says so.
    for (std::size_t axis = 0; axis < 5; ++axis) bed.testbed.Game(0).SetCorrection(axis, core::JsCorrection{});
    // The loop binds straight to a data member of the returned temporary, which keeps the whole
    // reading alive until the loop ends. A function call returning a reference in that place would
    // not extend its life before C++23.
    for (const core::JsCorrection& c : tarvik::ReadJsNode(bed.Nodes().joystick).correction) {
        EXPECT_EQ(c.type, core::JsCorrection::kNone);
        EXPECT_FALSE(core::HasDeadBand(c));
    }
}

// A face waits on the node's descriptor (QSocketNotifier, poll) and reads only when it is readable.
TEST(GameNodes, BecomeReadableOnlyWhileAChangeIsPending) {
    Bed bed;
    const tarvik::InputNodes nodes = bed.Nodes();
    const tarvik::UniqueFd event(::open(nodes.event.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(event);
    // Asking for the state must not leave anything to read; the poll with a zero timeout checks
    // that.
    ASSERT_EQ(tarvik::ReadEventNode(event.Get()).error, 0);
    pollfd readable{event.Get(), POLLIN, 0};
    EXPECT_EQ(::poll(&readable, 1, 0), 0);
    // From 511 to 600 is a step of 89, far beyond the fuzz of 3, so the value arrives unsmoothed.
    bed.testbed.Game(0).Move(0, 600);
    ASSERT_EQ(::poll(&readable, 1, 2000), 1);
    const tarvik::AbsChanges changes = tarvik::ReadAbsChanges(event.Get());
    ASSERT_EQ(changes.changes.size(), 1u);
    EXPECT_EQ(changes.changes[0].value, 600);
    // The one read has to take the whole packet, closing sync event included; a leftover would
    // keep waking a waiting caller for nothing.
    EXPECT_EQ(::poll(&readable, 1, 0), 0);
    bed.testbed.Game(0).Move(0, 600);  // no change: no event
    EXPECT_EQ(::poll(&readable, 1, 0), 0);
}

// 2% of the travel off centre: inside joydev's dead band (flat 63 of 511) and past the input core's fuzz.
constexpr std::int32_t kSlightlyOff = 511 + 20;

// Both descriptors are opened before the filters come off and used again afterwards. That shows
// the change belongs to the device and reaches readers that were already there.
TEST(FiltersOff, LeaveRangeAndValueAndTakeTheDeadBandAndSmoothingOffForLaterReaders) {
    Bed bed;
    const tarvik::InputNodes nodes = bed.Nodes();
    const tarvik::UniqueFd js(::open(nodes.joystick.c_str(), O_RDONLY | O_NONBLOCK));
    const tarvik::UniqueFd event(::open(nodes.event.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(js && event);
    ASSERT_EQ(tarvik::ReadEventNode(event.Get()).error, 0);
    // Joydev sends every reader the present state first. These 13 events have to be consumed here,
    // or they would be counted as answers to the moves below.
    const tarvik::JsEvents init = Collect(tarvik::ReadJsEvents, js.Get(), 13);
    ASSERT_EQ(init.events.size(), 13u) << "8 buttons and 5 axes at the open";
    EXPECT_EQ(init.events.back().type, tarvik::JsEvent::kAxis | tarvik::JsEvent::kInit);

    // With the kernel's filters: a js reader gets nothing off centre, an evdev reader a smoothed value.
    // Z to the end of its travel comes after, so that its arrival shows the others did not come.
    bed.testbed.Game(0).Move(0, kSlightlyOff);
    bed.testbed.Game(0).Move(1, 511 + 2);  // within fuzz/2: kept back by the input core
    bed.testbed.Game(0).Move(2, 1023);
    // X at 531 lies inside the band of 448 to 574, so its corrected value stays 0 and joydev sends
    // nothing. Z was moved last, so its event standing alone proves X and Y were held back.
    const tarvik::JsEvents band = Collect(tarvik::ReadJsEvents, js.Get(), 1);
    ASSERT_EQ(band.events.size(), 1u);
    EXPECT_EQ(band.events[0].number, 2);
    EXPECT_EQ(band.events[0].value, 32767);
    // Two changes for three moves: X and Z get through and Y is missing. X is 20 off, too far for
    // a fuzz of 3 to alter it.
    const tarvik::AbsChanges before = Collect(tarvik::ReadAbsChanges, event.Get(), 2);
    ASSERT_EQ(before.changes.size(), 2u);
    EXPECT_EQ(before.changes[0].code, 0);
    EXPECT_EQ(before.changes[0].value, kSlightlyOff);
    EXPECT_EQ(before.changes[1].code, 2);

    // This overload finds the nodes from the hidraw syspath itself; the calls further down pass
    // nodes already found.
    const tarvik::FiltersOff off = tarvik::TakeFiltersOff(bed.udev.get(), bed.hidraw);
    EXPECT_EQ(off.event.kind, FilterOutcome::Kind::Done);
    EXPECT_EQ(off.event.node, "/dev/input/event0");
    EXPECT_EQ(off.joystick.kind, FilterOutcome::Kind::Done);
    EXPECT_EQ(off.joystick.node, "/dev/input/js0");

    const tarvik::EventNodeReading reading = tarvik::ReadEventNode(nodes.event);
    // Evdev sets fuzz and flat together with range and current value in one structure, so the
    // untouched fields must be written back as they were. X must still read 531 here, not 0 or the
    // centre.
    EXPECT_EQ(
        reading.axes[0].info,
        (core::AbsInfo{.value = kSlightlyOff, .minimum = 0, .maximum = 1023, .fuzz = 0, .flat = 0, .resolution = 0}));
    for (const AxisReading& axis : reading.axes) EXPECT_EQ(axis.info.fuzz + axis.info.flat, 0);
    const tarvik::JsNodeReading after = tarvik::ReadJsNode(nodes.joystick);
    ASSERT_EQ(after.correction.size(), 5u);
    for (const core::JsCorrection& c : after.correction) {
        EXPECT_EQ(c, core::CorrectionWithoutDeadBand(0, 1023));
        EXPECT_FALSE(core::HasDeadBand(c));
    }

    // The same small moves now reach both readers unchanged.
    bed.testbed.Game(0).Move(1, 511 + 2);
    const tarvik::AbsChanges smooth = Collect(tarvik::ReadAbsChanges, event.Get(), 1);
    ASSERT_EQ(smooth.changes.size(), 1u);
    // The first move of Y to 513 was held back, so the device still stood at 511 and the repeat
    // counts as a change.
    EXPECT_EQ(smooth.changes[0].value, 513);
    // X already stands at 531, and repeating that would cause no event; one step further does.
    bed.testbed.Game(0).Move(0, kSlightlyOff + 1);
    // Y's move may come first, so only the last event is judged. X is 21 off centre, which scales
    // to over 1300 of 32767; inside a dead band it would have been 0.
    const tarvik::JsEvents moved = Collect(tarvik::ReadJsEvents, js.Get(), 2);
    ASSERT_FALSE(moved.events.empty());
    EXPECT_GT(moved.events.back().value, 1000);

    // Taken off twice, it stays off.
    EXPECT_EQ(tarvik::TakeFiltersOff(nodes).event.kind, FilterOutcome::Kind::Done);
    // The second pass starts from fuzz and flat of 0 and must arrive at the same coefficients, not
    // shift them further.
    EXPECT_EQ(tarvik::ReadJsNode(nodes.joystick).correction, after.correction);
}

TEST(FiltersOff, KeepsTheCorrectionOfAnAxisItHasNoRangeFor) {
    GameNodes::Options options;
    options.absCodes = {0, 1, 6, 3, 4};
    Bed bed(options);
    const tarvik::InputNodes nodes = bed.Nodes();
    // Index 2 is the place of code 6 in absCodes. The correction is kept for comparison because
    // TakeFiltersOff has no range from which to build a new one.
    const core::JsCorrection atPlug = tarvik::ReadJsNode(nodes.joystick).correction[2];
    const tarvik::FiltersOff off = tarvik::TakeFiltersOff(nodes);
    EXPECT_EQ(off.event.kind, FilterOutcome::Kind::Done);
    EXPECT_EQ(off.joystick.kind, FilterOutcome::Kind::Done);
    const tarvik::JsNodeReading after = tarvik::ReadJsNode(nodes.joystick);
    EXPECT_EQ(after.correction[2], atPlug) << "ABS 6 is not one of the five";
    EXPECT_FALSE(core::HasDeadBand(after.correction[0]));
    // The event side leaves the foreign axis alone too: its flat stays at 63.
    EXPECT_EQ(bed.testbed.Game(0).Abs(6).flat, 63);
}

TEST(FiltersOff, NameTheNodeTheUserMayNotWrite) {
    struct Case {
        bool eventWritable;
        bool jsWritable;
    };
    // The fourth combination, both nodes writable, is what the tests above run with.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        Bed bed;
        const tarvik::InputNodes nodes = bed.Nodes();
        if (!c.eventWritable) {
            ASSERT_EQ(::chmod(nodes.event.c_str(), 0444), 0);
        }
        if (!c.jsWritable) {
            ASSERT_EQ(::chmod(nodes.joystick.c_str(), 0444), 0);
        }
        tarvik::FiltersOff off;
        {
            // Lives for this block only, so write access is missing just during the call. The
            // result is declared outside to survive the block, and the checks below read the
            // device after the guard is gone.
            const UserWithoutWriteAccess user;
            off = tarvik::TakeFiltersOff(nodes);
        }
        EXPECT_EQ(off.event.kind, c.eventWritable ? FilterOutcome::Kind::Done : FilterOutcome::Kind::PermissionDenied);
        EXPECT_EQ(off.event.node, "/dev/input/event0");
        EXPECT_EQ(off.joystick.kind, c.jsWritable ? FilterOutcome::Kind::Done : FilterOutcome::Kind::PermissionDenied);
        EXPECT_EQ(off.joystick.node, "/dev/input/js0");
        // The js correction comes off even where the event node is only readable: it needs only the ranges.
        EXPECT_EQ(core::HasDeadBand(bed.testbed.Game(0).Correction(0)), !c.jsWritable);
        // Each node's outcome depends on its own permission: with only the event node read-only,
        // flat stays 63 although the js dead band is gone.
        EXPECT_EQ(bed.testbed.Game(0).Abs(0).flat, c.eventWritable ? 0 : 63);
    }
}

TEST(FiltersOff, SayWhatIsMissingWithoutAnInputDeviceOrWhenItVanished) {
    Testbed testbed;
    tarvik::UniqueUdev udev(udev_new());
    const std::string hidraw = testbed.AddHidraw({0, kAdapterDescriptor});
    // NoNode means there was no path to open, as opposed to Failed below, where paths were known
    // but no longer work.
    const tarvik::FiltersOff none = tarvik::TakeFiltersOff(udev.get(), hidraw);
    EXPECT_EQ(none.event.kind, FilterOutcome::Kind::NoNode);
    EXPECT_EQ(none.joystick.kind, FilterOutcome::Kind::NoNode);

    testbed.AddInputDevice(0);
    const tarvik::InputNodes nodes = tarvik::FindInputNodes(udev.get(), hidraw);
    // Opened before the removal, so the next reads meet a device that went away under an open
    // descriptor: ENODEV, not ENOENT.
    const tarvik::UniqueFd event(::open(nodes.event.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(event);
    testbed.RemoveInputDevice(0);
    EXPECT_EQ(tarvik::ReadAbsChanges(event.Get()).error, ENODEV);
    EXPECT_EQ(tarvik::ReadEventNode(event.Get()).error, ENODEV);
    // Uses the paths from before the removal. Both are still filled in, so the outcome is Failed
    // with an errno instead of NoNode.
    const tarvik::FiltersOff gone = tarvik::TakeFiltersOff(nodes);
    EXPECT_EQ(gone.event.kind, FilterOutcome::Kind::Failed);
    EXPECT_NE(gone.event.error, 0);
    EXPECT_EQ(gone.joystick.kind, FilterOutcome::Kind::Failed);
    EXPECT_EQ(tarvik::FindInputNodes(udev.get(), hidraw).event, "");
}

TEST(AdapterMonitor, TellsWhenTheAdaptersGameNodesAppearAfterItsHidrawNode) {
    Testbed testbed;
    tarvik::UniqueUdev udev(udev_new());
    // Created before any device is added, since a udev monitor reports only what happens after it
    // starts listening.
    tarvik::AdapterMonitor monitor(udev.get());
    ASSERT_TRUE(monitor.Valid());
    // Another device's input device comes first and is passed by.
    testbed.AddHidraw({2, kAdapterDescriptor, 0x2000});
    testbed.AddInputDevice(2);
    const std::string hidraw = testbed.AddHidraw({0, kAdapterDescriptor});
    testbed.AddInputDevice(0);
    std::vector<tarvik::AdapterEvent> events;
    pollfd readable{monitor.Fd(), POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::size_t gameNodes = 0;
    // Stops at two nodes, after three seconds, or as soon as half a second passes without an
    // event. Other kinds of event are received and dropped, so they do not block the queue.
    while (gameNodes < 2 && std::chrono::steady_clock::now() < until && ::poll(&readable, 1, 500) == 1) {
        tarvik::AdapterEvent event = monitor.Receive();
        if (event.kind == tarvik::AdapterEvent::Kind::InputNodeAdded) {
            ++gameNodes;
            // The event carries the syspath of the hidraw node, not of the input device, which
            // ties it to the right adapter. It is checked before the move below empties it.
            EXPECT_EQ(event.syspath, hidraw);
            events.push_back(std::move(event));
        }
    }
    ASSERT_EQ(events.size(), 2u);
    // Order matters here: the event node is expected before the js node.
    EXPECT_EQ(events[0].node, "/dev/input/event0");
    EXPECT_EQ(events[1].node, "/dev/input/js0");
}

}  // namespace
