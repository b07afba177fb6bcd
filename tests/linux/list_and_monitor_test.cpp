#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "adapter_descriptors.h"
#include "command_process.h"
#include "input_reports.h"
#include "testbed.h"

namespace {

TEST(ListCommand, NamesEachAdapterWithItsPathSerialAndAccess) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor, 0x1110, "A0042"});
    bed.AddHidraw({1, "05 01 09 04 A1 01 26 FF"});
    bed.AddHidraw({2, kAdapterDescriptor});
    bed.AddHidraw({3, kAdapterDescriptor, 0x2000});
    const CommandResult result = RunTarvik({"list"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "/dev/hidraw0  usb 1-0  serial A0042  writable\n/dev/hidraw2  usb 1-2  writable\n");
    EXPECT_EQ(result.err, "tarvik-rc: not the adapter: /dev/hidraw1: report descriptor refused: item cut short at byte 6\n");

    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod("/dev/hidraw0", 0444), 0);
        ASSERT_EQ(::chmod("/dev/hidraw2", 0444), 0);
    }
    const CommandResult denied = RunTarvik({"list"}, RunAs::UserWithoutWriteAccess);
    EXPECT_EQ(denied.exitCode, 0);
    EXPECT_EQ(denied.out, "/dev/hidraw0  usb 1-0  serial A0042  not writable\n/dev/hidraw2  usb 1-2  not writable\n");
}

// The serial is the device's own word: an escape in it must not reach the terminal as a command.
TEST(ListCommand, ShowsASerialWithAnEscapeAsText) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor, 0x1110, "A1\x1b[2J"});
    const CommandResult result = RunTarvik({"list"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "/dev/hidraw0  usb 1-0  serial A1?[2J  writable\n");
}

TEST(ListCommand, SaysSoWhenNoAdapterIsAttached) {
    Testbed bed;
    const CommandResult result = RunTarvik({"list"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvik-rc: no adapter attached\n");
}

// Devices with the adapter's identifiers whose output report is not the adapter's: another length, or a
// report ID, which `set` would miss by writing ID 0.
TEST(ListCommand, RefusesAnOutputReportOfAnotherShapeWithTheReason) {
    Testbed bed;
    bed.AddHidraw({0, "05 01 09 04 A1 01 85 01 09 30 15 00 26 FF 03 75 10 95 01 81 02"
                      "   85 02 06 00 FF 09 01 26 FF 00 75 08 95 02 91 02 C0"});
    bed.AddHidraw({1, "05 01 09 04 A1 01 09 30 15 00 26 FF 00 75 08 95 01 81 02 95 08 91 02 C0"});
    const CommandResult result = RunTarvik({"list"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tarvik-rc: not the adapter: /dev/hidraw0: output report numbered (ID 2), the adapter's has no ID\n"
              "tarvik-rc: not the adapter: /dev/hidraw1: output report of 9 bytes, not 3\n"
              "tarvik-rc: no adapter attached\n");
}

TEST(MonitorCommand, DecodesInvertedAndSwappedChannelsFromInputReports) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    RunningTarvik monitor({"monitor"});
    EXPECT_EQ(monitor.NextLine(), "waiting for the adapter");
    EXPECT_EQ(monitor.NextLine(), "showing /dev/hidraw0  usb 1-0");

    const struct {
        const char* name;
        std::string report;
        const char* line;
    } cases[] = {
        {"start state", InputReport(100, 900, 511, 0, 1023, 0x00), "X 100 Y 900 Z 511 Rx 0 Ry 1023 buttons ........"},
        {"X and Y inverted", InputReport(923, 123, 511, 0, 1023, 0x00), "X 923 Y 123 Z 511 Rx 0 Ry 1023 buttons ........"},
        {"channels 1 and 2 swapped", InputReport(900, 100, 511, 0, 1023, 0x00),
         "X 900 Y 100 Z 511 Rx 0 Ry 1023 buttons ........"},
        {"pairs swapped", InputReport(511, 0, 100, 900, 1023, 0x00), "X 511 Y 0 Z 100 Rx 900 Ry 1023 buttons ........"},
        {"buttons from channel 5", InputReport(100, 900, 511, 0, 0, 0x05), "X 100 Y 900 Z 511 Rx 0 Ry 0 buttons #.#....."},
    };
    // Sent together, each is read on its own.
    for (const auto& c : cases) WriteAll(bed.NodeFd(0), c.report);
    for (const auto& c : cases) EXPECT_EQ(monitor.NextLine(), c.line) << c.name;
}

// A device that reports only on change sends nothing while its sticks rest, and an open sees nothing sent before
// it: what it holds is asked of it.
TEST(MonitorCommand, ShowsAnAdapterThatSendsNothingWhileItsSticksRest) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    WriteAll(bed.NodeFd(0), InputReport(511, 512, 0, 511, 0, 0x00));
    RunningTarvik monitor({"monitor"});
    EXPECT_EQ(monitor.NextLine(), "waiting for the adapter");
    EXPECT_EQ(monitor.NextLine(), "showing /dev/hidraw0  usb 1-0");
    EXPECT_EQ(monitor.NextLine(), "X 511 Y 512 Z 0 Rx 511 Ry 0 buttons ........");
}

TEST(MonitorCommand, WaitsForTheAdapterAndFollowsUnplugAndReplug) {
    Testbed bed;
    RunningTarvik monitor({"monitor"});
    EXPECT_EQ(monitor.NextLine(), "waiting for the adapter");

    bed.AddHidraw({3, "05 01 09 04 A1 01 26 FF"});
    bed.Uevent(bed.AddHidraw({0, kAdapterDescriptor}), "add");
    EXPECT_EQ(monitor.NextLine(), "showing /dev/hidraw0  usb 1-0");
    WriteAll(bed.NodeFd(0), InputReport(1, 2, 3, 4, 5, 0x80));
    EXPECT_EQ(monitor.NextLine(), "X 1 Y 2 Z 3 Rx 4 Ry 5 buttons .......#");

    const std::string syspath = "/sys/devices/pci0000:00/usb1/1-0/1-0:1.0/0003:07C0:1110.0000/hidraw/hidraw0";
    bed.Unplug(syspath);
    EXPECT_EQ(monitor.NextLine(), "/dev/hidraw0 unplugged; waiting for the adapter");

    // Plugged in again, it comes back as a new hid device with a new node, as it does on a real machine.
    bed.Uevent(bed.AddHidraw({1, kAdapterDescriptor}), "add");
    EXPECT_EQ(monitor.NextLine(), "showing /dev/hidraw1  usb 1-1");
    WriteAll(bed.NodeFd(1), InputReport(10, 20, 30, 40, 50, 0x01));
    EXPECT_EQ(monitor.NextLine(), "X 10 Y 20 Z 30 Rx 40 Ry 50 buttons #.......");
}

// hidraw hands over one report per read: one of another length is dropped and counted, and the next one
// reads as sent.
TEST(MonitorCommand, DropsAndCountsAReadThatIsNoReportAndReadsTheNextRight) {
    Testbed bed;
    bed.AddHidraw({0, kAdapterDescriptor});
    RunningTarvik monitor({"monitor"});
    EXPECT_EQ(monitor.NextLine(), "waiting for the adapter");
    EXPECT_EQ(monitor.NextLine(), "showing /dev/hidraw0  usb 1-0");

    WriteAll(bed.NodeFd(0), InputReport(1, 2, 3, 4, 5, 0x00) + '\0');  // padded to 12 bytes
    EXPECT_EQ(monitor.NextLine(), "1 read dropped: not an input report of this adapter");
    WriteAll(bed.NodeFd(0), InputReport(1, 2, 3, 4, 5, 0x00).substr(0, 4));
    EXPECT_EQ(monitor.NextLine(), "2 reads dropped: not an input report of this adapter");
    WriteAll(bed.NodeFd(0), InputReport(10, 20, 30, 40, 50, 0x01));
    EXPECT_EQ(monitor.NextLine(), "X 10 Y 20 Z 30 Rx 40 Ry 50 buttons #.......");
}

}  // namespace
