/*
 * Runs the device list and the adapter link against the in-memory HID system and checks what they
 * list, announce, open and write. Most tests build a Rig, add devices, call Rescan, change which
 * devices are present and call Rescan again, then compare the event log, the list and the open
 * counters. The log is shared: the list's notifications and the window calls made by the link land
 * in it in the order they happen. Handlers set on the events run during Rescan, which lets tests
 * look at the list, or change it, in the middle of a notification.
 */
#include "core/hid_device_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/adapter_link.h"
#include "fake_hid_system.h"
#include "recording_hid_events.h"

namespace {

using core::DeviceInstance;
using core::HidDevice;
using Instances = std::vector<DeviceInstance>;
using Log = std::vector<std::string>;
using Reports = std::vector<std::vector<std::uint8_t>>;

// The list is constructed from the system and the events, so it has to be declared after them; it
// is then also destroyed before them.
struct Rig {
    FakeHidSystem system;
    RecordingHidEvents events;
    core::HidDeviceList list{system, events};

    Instances Listed() const {
        Instances instances;
        for (const HidDevice* device : list.Devices()) instances.push_back(device->Instance());
        return instances;
    }

    // Checks out one particular device by accepting only its instance. The result is null if that
    // device is not on offer, for example because it is checked out already.
    HidDevice* CheckOut(DeviceInstance instance) {
        HidDevice* device = nullptr;
        list.CheckOutMatching(device, [instance](HidDevice& offered) { return offered.Instance() == instance; });
        return device;
    }

    // Refuses each device it is offered, so the list goes through all the free ones and none ends
    // up checked out. The result is the free devices in list order.
    Instances Offered() {
        Instances offered;
        HidDevice* device = nullptr;
        list.CheckOutMatching(device, [&offered](HidDevice& candidate) {
            offered.push_back(candidate.Instance());
            return false;
        });
        return offered;
    }
};

const std::vector<std::uint8_t> kReport = {0x00, 0x02, 0x0C};
// Differs from the report above in the way the option test needs: the second byte goes from 0x02
// to 0x03 when option 0 joins option 1, and the third becomes 0x07 when the first button channel
// is set to 7.
const std::vector<std::uint8_t> kNextReport = {0x00, 0x03, 0x07};

bool Write(HidDevice& device, const std::vector<std::uint8_t>& report, unsigned long& written) {
    return device.WriteOutputReport(report.data(), static_cast<unsigned long>(report.size()), written);
}

// Describes two rescans in a row. The expected log and the number of opens cover only the second;
// the first just sets up what the list knows.
struct RescanCase {
    const char* name;
    Instances enumerationOrder;
    Instances firstPresent;
    Instances secondPresent;
    Instances listedAfter;
    Log eventsOfSecond;
    int opensOfSecond;
};

TEST(HidDeviceListRescan, DiffsKnownAgainstPresentDevices) {
    // Known devices keep their places and arrivals go behind them in enumeration order: with 1 and
    // 2 known and 5, 1, 4, 2 enumerated, the list becomes 1, 2, 5, 4 after two opens. Vanished
    // devices are announced one by one in list order, followed by a single change.
    const RescanCase cases[] = {
        {"no device at all", {}, {}, {}, {}, {}, 0},
        {"first rescan finds every device as new", {1, 2, 3}, {}, {1, 2, 3}, {1, 2, 3}, {"change"}, 3},
        {"unchanged set: no notification, no open", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {}, 0},
        {"arrival appended behind the known", {3, 1, 2}, {1, 2}, {3, 1, 2}, {1, 2, 3}, {"change"}, 1},
        {"arrivals keep enumeration order", {5, 1, 4, 2}, {1, 2}, {5, 1, 4, 2}, {1, 2, 5, 4}, {"change"}, 2},
        {"one vanished", {1, 2, 3}, {1, 2, 3}, {1, 3}, {1, 3}, {"unplug 2", "change"}, 0},
        {"unplugs in list order, then one change", {1, 2, 3}, {1, 2, 3}, {2}, {2}, {"unplug 1", "unplug 3", "change"}, 0},
        {"vanished and arrived in one rescan", {1, 2, 3}, {1, 2}, {2, 3}, {2, 3}, {"unplug 1", "change"}, 1},
        {"all vanished", {1, 2}, {1, 2}, {}, {}, {"unplug 1", "unplug 2", "change"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (auto instance : c.enumerationOrder) rig.system.Add(OtherDevice(instance));
        // Added devices start out present, so the first set has to be applied before the first
        // rescan.
        rig.system.SetPresent(c.firstPresent);
        rig.list.Rescan();
        rig.events.log.clear();
        const int opensBefore = rig.system.OpenAttempts();

        rig.system.SetPresent(c.secondPresent);
        rig.list.Rescan();

        EXPECT_EQ(rig.Listed(), c.listedAfter);
        EXPECT_EQ(rig.events.log, c.eventsOfSecond);
        // Each arrival costs exactly one attempt here because read/write access is granted at
        // once. Devices already known are not opened again.
        EXPECT_EQ(rig.system.OpenAttempts() - opensBefore, c.opensOfSecond);
        EXPECT_EQ(rig.system.OpenHandles(), 0);
    }
}

struct OpenCase {
    const char* name;
    bool grantsReadWrite;
    bool grantsNoAccess;
    bool attributesReadable;
    bool listed;
};

// A device that was left out is not remembered as known, so the next rescan treats it as an
// arrival.
TEST(HidDeviceListRescan, LeavesOutDevicesThatCannotBeOpenedAndRetriesThemNextTime) {
    const OpenCase cases[] = {
        {"read/write open", true, true, true, true},
        {"open only without access rights", false, true, true, true},
        {"no open at all", false, false, true, false},
        {"attributes unreadable", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.system.Add(OtherDevice(1));
        // This reference stays usable after device 3 is added below, which lets the test change
        // the switches between the two rescans.
        auto& device = rig.system.Add(OtherDevice(2));
        device.grantsReadWrite = c.grantsReadWrite;
        device.grantsNoAccess = c.grantsNoAccess;
        device.attributesReadable = c.attributesReadable;
        rig.system.Add(OtherDevice(3));

        rig.list.Rescan();
        EXPECT_EQ(rig.Listed(), (c.listed ? Instances{1, 2, 3} : Instances{1, 3}));
        EXPECT_EQ(rig.events.log, Log{"change"});
        EXPECT_EQ(rig.system.OpenHandles(), 0);

        device.grantsReadWrite = device.grantsNoAccess = device.attributesReadable = true;
        rig.events.log.clear();
        const int opensBefore = device.OpenAttempts();
        rig.list.Rescan();
        // A device that failed the first time now comes last, giving 1, 3, 2, because it arrives
        // behind the devices already listed. One that was listed from the start keeps its place
        // and causes neither an event nor an open.
        EXPECT_EQ(rig.Listed(), (c.listed ? Instances{1, 2, 3} : Instances{1, 3, 2}));
        EXPECT_EQ(rig.events.log, c.listed ? Log{} : Log{"change"});
        EXPECT_EQ(device.OpenAttempts() - opensBefore, c.listed ? 0 : 1);
    }
}

// The program's adapter link over the list; its window is a log of what the link asks of it, each entry
// with the instance held at that moment (0: none).
struct LinkedWindow : core::OptionView {
    // Has to stand before the link, whose initialiser reads the list through this reference;
    // members are initialised in the order they are declared.
    Rig& rig;
    core::AdapterLink link{rig.list, *this};
    core::AdapterOptions shown;

    // Both handlers capture this window, so it has to live as long as the rig is rescanned.
    explicit LinkedWindow(Rig& r) : rig(r) {
        rig.events.onUnplug = [this](HidDevice&) { link.DeviceUnplugged(); };
        rig.events.onChange = [this] { link.DevicesChanged(); };
    }

    void SetOptionControlsEnabled(bool enabled) override { Log(enabled ? "enable" : "disable"); }
    void ShowMainWindow() override { Log("show"); }
    void HideMainWindow() override { Log("hide"); }
    core::AdapterOptions ReadOptions() const override { return shown; }

    // Uses 0 for no device, so the devices in these tests are numbered from 1.
    DeviceInstance Held() const { return link.CurrentDevice() ? link.CurrentDevice()->Instance() : 0; }

private:
    // Adding the held instance makes the order of steps visible: "disable 2" followed by "hide 0"
    // means that the controls are disabled while adapter 2 is still held and the window is hidden
    // after it has been given back.
    void Log(const std::string& call) { rig.events.log.push_back(call + " " + std::to_string(Held())); }
};

struct HoldCase {
    const char* name;
    std::vector<FakeHidDevice> devices;
    Instances firstPresent;
    Instances secondPresent;
    DeviceInstance heldBefore;
    Log secondLog;
    DeviceInstance heldAfter;
};

TEST(AdapterLink, HoldsTheFirstFreeAdapterAndGivesItBackOnAnyUnplug) {
    // Has the adapter's ids but a shorter report, so the link has to compare the length as well.
    // The device is still listed; it is just never held.
    FakeHidDevice wrongLength = Adapter(3);
    wrongLength.outputReportLength = 2;
    // An unplug of any device makes the link give its adapter back, and only the change at the end
    // makes it look for one again. When 1 and 2 vanish while 2 is held, the unplug of 1 already
    // releases 2, the unplug of 2 finds nothing held and adds no window calls, and the change then
    // takes 3.
    const HoldCase cases[] = {
        {"unchanged set while holding", {OtherDevice(1), Adapter(2)}, {1, 2}, {1, 2}, 2, {}, 2},
        {"adapter plugged in later", {OtherDevice(1), Adapter(2)}, {1}, {1, 2}, 0, {"change", "enable 2", "show 2"}, 2},
        {"held adapter unplugged, the other adapter taken over",
         {Adapter(1), Adapter(2)}, {1, 2}, {2}, 1, {"unplug 1", "disable 1", "hide 0", "change", "enable 2", "show 2"}, 2},
        {"held adapter unplugged, none left",
         {OtherDevice(1), Adapter(2)}, {1, 2}, {1}, 2, {"unplug 2", "disable 2", "hide 0", "change"}, 0},
        {"other device unplugged: adapter given back and taken straight back",
         {OtherDevice(1), Adapter(2)}, {1, 2}, {2}, 2, {"unplug 1", "disable 2", "hide 0", "change", "enable 2", "show 2"}, 2},
        {"other device plugged in while holding", {Adapter(1), OtherDevice(2)}, {1}, {1, 2}, 1, {"change"}, 1},
        {"second adapter plugged in while holding stays free", {Adapter(1), Adapter(2)}, {1}, {1, 2}, 1, {"change"}, 1},
        {"adapter with another report length is never held", {wrongLength}, {}, {3}, 0, {"change"}, 0},
        {"unplug while nothing is held", {OtherDevice(1), OtherDevice(2)}, {1, 2}, {2}, 0, {"unplug 1", "change"}, 0},
        {"other device and then held adapter vanish together",
         {OtherDevice(1), Adapter(2), Adapter(3)}, {1, 2, 3}, {3}, 2,
         {"unplug 1", "disable 2", "hide 0", "unplug 2", "change", "enable 3", "show 3"}, 3},
        {"held adapter and then other device vanish together",
         {Adapter(1), OtherDevice(2), Adapter(3)}, {1, 2, 3}, {3}, 1,
         {"unplug 1", "disable 1", "hide 0", "unplug 2", "change", "enable 3", "show 3"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Created before the first rescan so that the link hears its change and can take an
        // adapter from it.
        LinkedWindow window(rig);
        for (const auto& device : c.devices) rig.system.Add(device);
        rig.system.SetPresent(c.firstPresent);
        rig.list.Rescan();
        EXPECT_EQ(window.Held(), c.heldBefore);
        rig.events.log.clear();

        rig.system.SetPresent(c.secondPresent);
        rig.list.Rescan();

        EXPECT_EQ(rig.events.log, c.secondLog);
        EXPECT_EQ(window.Held(), c.heldAfter);
        // This equality also shows that a vanished adapter does not linger in the list, since the
        // link has checked it in during the unplug.
        EXPECT_EQ(rig.Listed(), c.secondPresent);
        // Holding an adapter does not keep a handle open as long as nothing has been written to
        // it.
        EXPECT_EQ(rig.system.OpenHandles(), 0);
    }
}

TEST(AdapterLink, EveryOptionChangeSendsTheWholeConfigurationToTheHeldAdapterOnly) {
    Rig rig;
    LinkedWindow window(rig);
    rig.system.Add(OtherDevice(1));
    rig.system.Add(Adapter(2));
    rig.system.Add(Adapter(3));
    rig.system.SetPresent({1});
    rig.list.Rescan();
    window.shown.options[1] = true;
    // Nothing is held yet, so the option set above reaches no device now. It is still part of the
    // first report later, because each report is built from all the options shown at that time.
    window.link.OptionsChanged();
    EXPECT_EQ(rig.system.Device(1).reports, Reports{}) << "nothing is held: nothing is written";

    rig.system.SetPresent({1, 2, 3});
    rig.list.Rescan();
    ASSERT_EQ(window.Held(), 2u);
    window.link.OptionsChanged();
    window.shown.options[0] = true;
    window.shown.firstButtonChannel = 7;
    window.link.OptionsChanged();
    // Exactly two reports for two option changes: taking the adapter does not send one by itself.
    // Adapter 3 is free all along and gets none.
    EXPECT_EQ(rig.system.Device(2).reports, (Reports{kReport, kNextReport}));
    EXPECT_EQ(rig.system.Device(3).reports, Reports{});

    window.link.Release();
    EXPECT_EQ(window.Held(), 0u);
    EXPECT_EQ(rig.system.OpenHandles(), 0);
    // A second release has to be harmless, as does an option change with nothing held.
    window.link.Release();
    window.link.OptionsChanged();
    EXPECT_EQ(rig.system.Device(2).reports.size(), 2u) << "released: nothing more is written";
}

TEST(HidDeviceListRescan, HeldDeviceThatVanishesIsClosedBeforeItsNotificationAndKeptUntilCheckIn) {
    Rig rig;
    rig.system.Add(Adapter(1));
    rig.system.Add(Adapter(2));
    rig.list.Rescan();
    HidDevice* held = rig.CheckOut(1);
    ASSERT_NE(held, nullptr);
    unsigned long written = 0;
    // The write opens a handle that stays open, so there is something for the rescan to close when
    // the device vanishes.
    ASSERT_TRUE(Write(*held, kReport, written));
    ASSERT_EQ(rig.system.Device(1).openHandles, 1);

    int notifications = 0;
    // These checks run inside Rescan, at the moment of the notification: the handle is already
    // closed, the device is marked as unplugged but still checked out, and the list can be
    // searched from within the handler.
    rig.events.onUnplug = [&](HidDevice& device) {
        ++notifications;
        EXPECT_EQ(&device, held);
        EXPECT_FALSE(device.IsPluggedIn());
        EXPECT_TRUE(device.IsCheckedOut());
        EXPECT_EQ(rig.system.Device(1).openHandles, 0);
        EXPECT_EQ(rig.Offered(), Instances{2});
    };
    rig.system.SetPresent({2});
    rig.list.Rescan();
    // Also proves that the handler ran; without this, its checks could be skipped unnoticed.
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(rig.events.log, (Log{"change", "unplug 1", "change"}));
    // The vanished device stays in the list because the holder still has a pointer to it. It is no
    // longer offered to others.
    EXPECT_EQ(rig.Listed(), (Instances{1, 2}));
    EXPECT_EQ(rig.Offered(), Instances{2});

    const int opensBefore = rig.system.Device(1).OpenAttempts();
    EXPECT_FALSE(Write(*held, kNextReport, written));
    EXPECT_EQ(written, 0u);
    // Capabilities were not read before the device vanished, so the answer is the empty default.
    // Neither this call nor the write above may try to open the device.
    EXPECT_EQ(held->Capabilities(), core::HidCapabilities{});
    EXPECT_EQ(rig.system.Device(1).OpenAttempts(), opensBefore);

    rig.events.log.clear();
    // A further rescan finds the device still missing but has announced it already, so it stays
    // silent.
    rig.list.Rescan();
    EXPECT_EQ(rig.events.log, Log{});
    EXPECT_EQ(notifications, 1);

    // Checking in clears the caller's pointer and removes the vanished device from the list.
    rig.list.CheckInDevice(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(rig.Listed(), Instances{2});
    EXPECT_EQ(rig.system.Device(1).reports, Reports{kReport});
}

TEST(HidDeviceListRescan, DeviceCheckedInFromInsideItsNotificationHasLeftBeforeTheChange) {
    Rig rig;
    rig.system.Add(Adapter(1));
    rig.system.Add(OtherDevice(2));
    rig.list.Rescan();
    HidDevice* held = rig.CheckOut(1);
    ASSERT_NE(held, nullptr);

    Instances listedAtChange;
    // The device leaves the list while Rescan is still announcing it, so Rescan has to cope with
    // its list shrinking under a handler.
    rig.events.onUnplug = [&](HidDevice&) { rig.list.CheckInDevice(held); };
    rig.events.onChange = [&] { listedAtChange = rig.Listed(); };
    rig.events.log.clear();
    rig.system.SetPresent({2});
    rig.list.Rescan();

    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(rig.events.log, (Log{"unplug 1", "change"}));
    // Taken inside the change handler, so it shows that the device was gone by then and not just
    // after Rescan returned.
    EXPECT_EQ(listedAtChange, Instances{2});
    EXPECT_EQ(rig.Listed(), Instances{2});
}

TEST(HidDeviceListRescan, VanishedFreeDeviceIsNotOfferedFromInsideItsNotification) {
    Rig rig;
    rig.system.Add(OtherDevice(1));
    rig.system.Add(OtherDevice(2));
    rig.list.Rescan();

    Instances offeredDuringUnplug;
    // The list is searched during the notification. A free device that has just vanished must not
    // be handed out there, as the caller would get one that is going away.
    rig.events.onUnplug = [&](HidDevice&) { offeredDuringUnplug = rig.Offered(); };
    rig.system.SetPresent({2});
    rig.list.Rescan();
    EXPECT_EQ(offeredDuringUnplug, Instances{2});
}

TEST(HidDeviceListRescan, ReturningInstanceOfAVanishedHeldDeviceIsANewDevice) {
    Rig rig;
    rig.system.Add(Adapter(1));
    rig.list.Rescan();
    HidDevice* held = rig.CheckOut(1);
    // The held device is not checked in here, so its old entry outlives the unplug.
    rig.system.SetPresent({});
    rig.list.Rescan();
    rig.events.log.clear();

    rig.system.SetPresent({1});
    rig.list.Rescan();
    EXPECT_EQ(rig.events.log, Log{"change"});
    const auto listed = rig.list.Devices();
    // The same instance is listed twice for a while: first the old entry that the caller still
    // holds, then a new one that is plugged in. Matching a returning device by instance alone
    // would revive the old entry under its holder.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], held);
    EXPECT_TRUE(listed[1]->IsPluggedIn());

    rig.list.CheckInDevice(held);
    EXPECT_EQ(rig.Listed(), Instances{1});
    EXPECT_EQ(rig.Offered(), Instances{1});
}

TEST(HidDeviceListRescan, HandlerThatThrowsLeavesNoVanishedDeviceBehind) {
    Rig rig;
    rig.system.Add(OtherDevice(1));
    rig.system.Add(OtherDevice(2));
    rig.system.SetPresent({1});
    rig.list.Rescan();

    // The exception leaves Rescan in the middle of its notifications, before the change is
    // announced.
    rig.events.onUnplug = [](HidDevice&) { throw std::runtime_error("handler failed"); };
    rig.system.SetPresent({2});
    EXPECT_THROW(rig.list.Rescan(), std::runtime_error);

    rig.events.onUnplug = nullptr;
    rig.events.log.clear();
    rig.list.Rescan();
    // Device 1 is not announced a second time, but the change that the failed rescan did not
    // deliver still arrives.
    EXPECT_EQ(rig.events.log, Log{"change"});
    EXPECT_EQ(rig.Listed(), Instances{2});
    EXPECT_EQ(rig.system.OpenHandles(), 0);
}

TEST(HidDeviceListCheckOut, OffersFreeDevicesInListOrderAndStopsAtTheFirstAccepted) {
    Rig rig;
    for (DeviceInstance instance : {1, 2, 3, 4}) rig.system.Add(OtherDevice(instance));
    rig.list.Rescan();
    HidDevice* two = rig.CheckOut(2);
    ASSERT_NE(two, nullptr);

    Instances offered;
    // Starts with a pointer to another device to show, by the check inside the predicate, that the
    // call clears it before making the first offer.
    HidDevice* device = two;
    ASSERT_TRUE(rig.list.CheckOutMatching(device, [&](HidDevice& candidate) {
        EXPECT_EQ(device, nullptr);
        offered.push_back(candidate.Instance());
        return candidate.Instance() == 3;
    }));
    // Device 2 is skipped because it is checked out, and 4 is not reached because 3 was accepted.
    EXPECT_EQ(offered, (Instances{1, 3}));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Instance(), 3u);
    EXPECT_TRUE(device->IsCheckedOut());

    HidDevice* none = two;
    EXPECT_FALSE(rig.list.CheckOutMatching(none, [](HidDevice&) { return false; }));
    EXPECT_EQ(none, nullptr);
    // Only 1 and 4 are left: clearing the pointer to 2 in the failed call did not check that
    // device in.
    EXPECT_EQ(rig.Offered(), (Instances{1, 4}));
}

struct PredicateCase {
    const char* name;
    bool accepts;
    bool throws;
};

TEST(HidDeviceListCheckOut, ClosesTheOfferedDeviceWhenThePredicateHasAnswered) {
    const PredicateCase cases[] = {
        {"accepted", true, false},
        {"refused", false, false},
        {"predicate threw", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.system.Add(Adapter(1));
        rig.list.Rescan();
        HidDevice* device = nullptr;
        auto predicate = [&](HidDevice& candidate) {
            // Asking for the capabilities opens the device, so a handle is open when the predicate
            // answers or throws. It has to be closed in all three cases, including the accepted
            // one.
            candidate.Capabilities();
            EXPECT_EQ(rig.system.OpenHandles(), 1);
            if (c.throws) throw std::runtime_error("predicate failed");
            return c.accepts;
        };
        if (c.throws) {
            EXPECT_THROW(rig.list.CheckOutMatching(device, predicate), std::runtime_error);
        } else {
            EXPECT_EQ(rig.list.CheckOutMatching(device, predicate), c.accepts);
        }
        EXPECT_EQ(rig.system.OpenHandles(), 0);
    }
}

TEST(HidDeviceListCheckIn, PluggedInDeviceBecomesFreeAgainAndIsClosed) {
    Rig rig;
    rig.system.Add(Adapter(1));
    rig.system.Add(Adapter(2));
    rig.list.Rescan();

    HidDevice* none = nullptr;
    rig.list.CheckInDevice(none);
    EXPECT_EQ(rig.Listed(), (Instances{1, 2}));

    HidDevice* held = rig.CheckOut(1);
    // Keeps the address, since the check-in below sets the other pointer to null. It may still be
    // used afterwards because a plugged-in device remains in the list.
    HidDevice* const first = held;
    unsigned long written = 0;
    ASSERT_TRUE(Write(*held, kReport, written));
    const int opensAfterFirstHold = rig.system.Device(1).OpenAttempts();

    rig.list.CheckInDevice(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_FALSE(first->IsCheckedOut());
    EXPECT_EQ(rig.system.OpenHandles(), 0);
    EXPECT_EQ(rig.Listed(), (Instances{1, 2}));
    EXPECT_EQ(rig.Offered(), (Instances{1, 2}));

    held = rig.CheckOut(1);
    EXPECT_EQ(held, first);
    ASSERT_TRUE(Write(*held, kNextReport, written));
    // The check-in closed the handle, so the second hold needs exactly one new open for its write.
    EXPECT_EQ(rig.system.Device(1).OpenAttempts(), opensAfterFirstHold + 1);
    EXPECT_EQ(rig.system.Device(1).reports, (Reports{kReport, kNextReport}));
}

struct CapabilitiesCase {
    const char* name;
    int failuresBefore;
    std::vector<std::uint16_t> answers;
    int reads;
};

TEST(HidDeviceCapabilities, ReadOnFirstRequestKeptOnceReadRetriedWhileUnreadable) {
    // With one failure the first request gives 0, the second reads 3 and the third answers from
    // the kept value, so three requests cost two reads. The 100 failures are simply more than the
    // three requests can use up.
    const CapabilitiesCase cases[] = {
        {"readable: read once", 0, {3, 3, 3}, 1},
        {"one failure: zero, then read at the next request", 1, {0, 3, 3}, 2},
        {"unreadable: zero, every request tries again", 100, {0, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto& fake = rig.system.Add(Adapter(1));
        fake.capabilityFailuresLeft = c.failuresBefore;
        rig.list.Rescan();
        const int opensAfterRescan = fake.OpenAttempts();

        std::vector<std::uint16_t> answers;
        // Each round offers the device and refuses it, which closes its handle. A request that
        // reads therefore has to open the device anew, while one answered from the kept value
        // opens nothing, so opens and reads must be equal.
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            HidDevice* device = nullptr;
            rig.list.CheckOutMatching(device, [&](HidDevice& candidate) {
                answers.push_back(candidate.Capabilities().outputReportLength);
                return false;
            });
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(fake.capabilityReads, c.reads);
        EXPECT_EQ(fake.OpenAttempts() - opensAfterRescan, c.reads);
        EXPECT_EQ(rig.system.OpenHandles(), 0);
    }
}

struct WriteCase {
    const char* name;
    bool grantsReadWrite;
    bool grantsNoAccess;
    bool succeeds;
    int readWriteAttempts;
    int noAccessAttempts;
    int handlesKeptOpen;
};

TEST(HidDeviceWrite, OpensOnDemandAtTheFirstWriteAndKeepsTheHandleUntilCheckIn) {
    // When read/write is refused, the first write tries both kinds of access and keeps the handle
    // without rights; the second write reuses it and fails too, leaving one attempt of each kind.
    // With no access at all there is no handle to keep, so two writes make two attempts of each
    // kind.
    const WriteCase cases[] = {
        {"read/write granted: opened once, kept open", true, true, true, 1, 0, 1},
        {"read/write refused: opened without access, every write fails", false, true, false, 1, 1, 1},
        {"no open at all: every write tries again", false, false, false, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto& fake = rig.system.Add(Adapter(1));
        rig.list.Rescan();
        HidDevice* held = rig.CheckOut(1);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(rig.system.OpenHandles(), 0);
        // The access switches change only now because the rescan needs an open to list the device.
        // The counters are reset below to leave that open out.
        fake.grantsReadWrite = c.grantsReadWrite;
        fake.grantsNoAccess = c.grantsNoAccess;
        fake.readWriteOpenAttempts = fake.noAccessOpenAttempts = 0;

        for (const auto& report : {kReport, kNextReport}) {
            // Starts at a value no write here produces, so a failing call has to set it to 0
            // itself.
            unsigned long written = 99;
            EXPECT_EQ(Write(*held, report, written), c.succeeds);
            EXPECT_EQ(written, c.succeeds ? 3u : 0u);
        }
        EXPECT_EQ(fake.readWriteOpenAttempts, c.readWriteAttempts);
        EXPECT_EQ(fake.noAccessOpenAttempts, c.noAccessAttempts);
        EXPECT_EQ(fake.openHandles, c.handlesKeptOpen);
        const Reports expected = c.succeeds ? Reports{kReport, kNextReport} : Reports{};
        EXPECT_EQ(fake.reports, expected);

        rig.list.CheckInDevice(held);
        EXPECT_EQ(fake.openHandles, 0);
    }
}

TEST(HidDeviceWrite, FreeDeviceIsNeitherOpenedNorWritten) {
    Rig rig;
    auto& fake = rig.system.Add(Adapter(1));
    rig.list.Rescan();
    const int opensAfterRescan = fake.OpenAttempts();

    HidDevice* device = nullptr;
    // The device is offered but not checked out while the predicate runs, and a write needs a
    // check-out. It has to fail before any attempt to open the device.
    rig.list.CheckOutMatching(device, [](HidDevice& offered) {
        unsigned long written = 99;
        EXPECT_FALSE(Write(offered, kReport, written));
        EXPECT_EQ(written, 0u);
        return false;
    });
    EXPECT_EQ(fake.OpenAttempts(), opensAfterRescan);
    EXPECT_TRUE(fake.reports.empty());
}

}  // namespace
