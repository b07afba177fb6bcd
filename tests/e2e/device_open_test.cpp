/*
 * Checks when the program has a device open and what it does when a device or the HID library
 * cannot be used normally. Plain files serve as device paths, because an exclusive open on them
 * fails while the program has a handle. The tests follow a handle from taking an adapter, through
 * the first write, to letting the adapter go; the last one starts the program without hid.dll.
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

TEST_F(DeviceLinkTest, ADeviceThatOpensOnlyWithoutAccessRightsIsStillHeld) {
    const PlainDeviceFile file(1);
    // Set before the program starts, so that its first open already meets the lock. Declared after
    // the file, it is destroyed before the file is deleted.
    const hidsim::WriteSharingLock lock(file.Path());
    hidsim::WriteDeviceTable({WithPath(Adapter(1, 1), file.Path())});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    ExpectWindow(Seen::Shown);
    EXPECT_EQ(hidsim::ReadCalls(), (Calls{Attributes(1), Caps(1)}));

    ClickWindow(Control(design::Caption(design::Inv1)));
    // The tick proves that the click arrived; without it, the empty file below could simply mean a
    // missed click.
    EXPECT_TRUE(WaitFor([&] { return IsChecked(Control(design::Caption(design::Inv1))); }, "the box ticked"));
    Settle();
    EXPECT_TRUE(file.Reports().empty()) << "a handle without access rights writes nothing";
    // A report that cannot be written does not make the program let go: the window stays and its
    // controls stay enabled.
    ExpectWindow(Seen::Shown);
}

// Taking an adapter leaves no handle open; the first report opens one, and it stays open until the
// adapter is let go.
TEST_F(DeviceLinkTest, NoDeviceIsLeftOpenExceptTheHeldAdapterAfterAWrite) {
    const PlainDeviceFile first(1), second(2), other(3);
    const SimDevice firstAdapter = WithPath(Adapter(1, 1), first.Path());
    const SimDevice secondAdapter = WithPath(Adapter(2, 2), second.Path());
    const SimDevice otherDevice = WithPath(OtherDevice(3, 3), other.Path());
    // OpenedByNobody succeeds only if no handle is open, hence the negation. The third device is
    // no adapter and must be closed at each of these points.
    auto expectOpen = [&](bool firstOpen, bool secondOpen, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(!first.OpenedByNobody(), firstOpen) << "first adapter";
        EXPECT_EQ(!second.OpenedByNobody(), secondOpen) << "second adapter";
        EXPECT_TRUE(other.OpenedByNobody()) << "other device";
    };

    hidsim::WriteDeviceTable({firstAdapter, secondAdapter, otherDevice});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    expectOpen(false, false, "held, nothing written");

    ClickWindow(Control(design::Caption(design::Inv1)));
    ASSERT_TRUE(WaitFor([&] { return first.Reports().size() == 1; }, "the first report"));
    EXPECT_EQ(first.Reports(), std::vector<Report>{kXInverted});
    expectOpen(true, false, "held, written to");

    // Unplugging the unrelated device makes the program let go of the adapter and take it again.
    // The window looks the same afterwards, but the handle used for writing is gone.
    SetDevices({firstAdapter, secondAdapter});
    ExpectWindow(Seen::Shown);
    expectOpen(false, false, "let go and taken back after another device's unplug");

    // The box is still ticked, so this click clears it and 00 01 0C in the file is overwritten by
    // 00 00 0C. A handle kept open would have appended, leaving two reports.
    ClickWindow(Control(design::Caption(design::Inv1)));
    // A new handle writes from the start of the file.
    ASSERT_TRUE(WaitFor([&] { return first.Reports() == std::vector<Report>{kNothingTicked}; }, "the second report"));
    expectOpen(true, false, "written to again");

    SetDevices({secondAdapter});
    ExpectWindow(Seen::Shown);
    expectOpen(false, false, "held adapter unplugged, the second one taken");

    SetDevices({});
    ExpectWindow(Seen::Hidden);
    expectOpen(false, false, "everything unplugged");
    // The second adapter was held for a while, but no box was clicked then, so nothing was sent to
    // it.
    EXPECT_TRUE(second.Reports().empty());
}

// Letting go and taking can concern two different adapters; the one let go must be closed although
// it is not the one taken next.
TEST_F(DeviceLinkTest, AnAdapterCheckedInIsClosedAlsoWhenAnotherIsTakenInItsPlace) {
    const PlainDeviceFile first(1), second(2), other(3);
    const SimDevice firstAdapter = WithPath(Adapter(1, 1), first.Path());
    const SimDevice secondAdapter = WithPath(Adapter(2, 2), second.Path());
    const SimDevice otherDevice = WithPath(OtherDevice(3, 3), other.Path());

    // The first adapter's capabilities cannot be read yet, so the second one is held and written to.
    hidsim::WriteDeviceTable({WithoutCaps(firstAdapter), secondAdapter, otherDevice});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    ClickWindow(Control(design::Caption(design::Inv1)));
    ASSERT_TRUE(WaitFor([&] { return second.Reports() == std::vector<Report>{kXInverted}; }, "the report"));
    EXPECT_FALSE(second.OpenedByNobody()) << "held and written to";

    hidsim::WriteDeviceTable({firstAdapter, secondAdapter, otherDevice});
    // The third device's unplug starts a new choice. The first adapter is ahead in the list and
    // its capabilities can now be read, so it replaces the second.
    SetDevices({firstAdapter, secondAdapter});
    ExpectWindow(Seen::Shown);
    EXPECT_TRUE(second.OpenedByNobody()) << "checked in and not taken again";
    EXPECT_TRUE(first.OpenedByNobody()) << "taken, nothing written";

    ClickWindow(Control(design::Caption(design::Inv1)));
    // The tick made while the second adapter was held is still there, so the click removes it and
    // the first adapter's only report is 00 00 0C.
    EXPECT_TRUE(WaitFor([&] { return first.Reports() == std::vector<Report>{kNothingTicked}; }, "the report"));
    EXPECT_EQ(second.Reports(), std::vector<Report>{kXInverted});
}

TEST_F(DeviceLinkTest, WithoutTheHidLibraryTheProgramLivesInTheTrayWithControlsDisabled) {
    // Must be in place before the start and live until the end of the test, since its destructor
    // moves the library back.
    const HidLibraryAway away;
    ASSERT_TRUE(away.Moved()) << "the stand-in hid.dll cannot be moved away";
    hidsim::WriteDeviceTable({Adapter(1, 1)});
    Program& running = Start();
    // A window that must not appear cannot be waited for, so a fixed pause gives it time to show
    // up.
    Settle(500);
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty()) << "no window, no message box";
    EXPECT_TRUE(AllOptionControlsDisabled());

    SetDevices({Adapter(1, 1), Adapter(2, 2)});
    Settle();
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty());
    EXPECT_TRUE(hidsim::ReadCalls().empty()) << "no device is looked at";

    // Opening from the tray shows the window, but its controls stay disabled, as no adapter is
    // held.
    PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0);
    ASSERT_TRUE(WaitShown()) << "the tray still works";
    ExpectWindow(Seen::ShownIdle);
}

}  // namespace
}  // namespace e2e
