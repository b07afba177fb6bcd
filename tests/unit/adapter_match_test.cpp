/*
 * Tests how the adapter is told from other HID devices, in two stages. The first tests run
 * core::MatchDevice through a HidDeviceList over a fake system, whose counters show how often a
 * device was opened and its capabilities read. The last one parses report descriptors and checks
 * the reason, length and ID that core::CheckAdapterLayout reports.
 */
#include "core/adapter_match.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "adapter_descriptors.h"
#include "core/hid_device_list.h"
#include "hex_bytes.h"
#include "fake_hid_system.h"
#include "recording_hid_events.h"

namespace {

struct MatchCase {
    const char* name;
    std::uint16_t vendorId;
    std::uint16_t productId;
    // Counts the ID byte, so the adapter's two data bytes make 3.
    std::uint16_t outputReportLength;
    int capabilityFailures;
    bool matches;
    int capabilityReads;
};

TEST(MatchDevice, TestsTheIdentifiersBeforeReadingCapabilities) {
    const MatchCase cases[] = {
        {"the adapter", 0x07C0, 0x1110, 3, 0, true, 1},
        {"other vendor", 0x07C1, 0x1110, 3, 0, false, 0},
        {"other product", 0x07C0, 0x1111, 3, 0, false, 0},
        {"identifiers swapped", 0x1110, 0x07C0, 3, 0, false, 0},
        {"neither identifier", 0x845E, 0x0001, 3, 0, false, 0},
        {"output report of one data byte", 0x07C0, 0x1110, 2, 0, false, 1},
        {"output report of three data bytes", 0x07C0, 0x1110, 4, 0, false, 1},
        {"no output report", 0x07C0, 0x1110, 0, 0, false, 1},
        {"capabilities unreadable", 0x07C0, 0x1110, 3, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHidSystem system;
        RecordingHidEvents events;
        core::HidDeviceList list(system, events);
        auto& fake = system.Add(MakeDevice(1, c.vendorId, c.productId, c.outputReportLength));
        fake.capabilityFailuresLeft = c.capabilityFailures;
        list.Rescan();
        // Opens made up to the end of Rescan are taken off below, so that matching alone is
        // measured: one open per capability read, and none when the identifiers differ.
        const int opensAfterRescan = fake.OpenAttempts();

        core::HidDevice* device = nullptr;
        EXPECT_EQ(list.CheckOutMatching(device, core::MatchDevice), c.matches);
        EXPECT_EQ(fake.capabilityReads, c.capabilityReads);
        EXPECT_EQ(fake.OpenAttempts() - opensAfterRescan, c.capabilityReads);
    }
}

TEST(MatchDevice, AdapterWhoseCapabilitiesFailedOnceIsHeldAtTheNextOffering) {
    FakeHidSystem system;
    RecordingHidEvents events;
    core::HidDeviceList list(system, events);
    system.Add(OtherDevice(1));
    system.Add(Adapter(2)).capabilityFailuresLeft = 1;
    list.Rescan();

    core::HidDevice* device = nullptr;
    EXPECT_FALSE(list.CheckOutMatching(device, core::MatchDevice));
    // The single failure is used up by the first offering, so the second reads the capabilities
    // and matches; a failed read must not rule the device out for good. ASSERT stops the test
    // before a null device is dereferenced.
    ASSERT_TRUE(list.CheckOutMatching(device, core::MatchDevice));
    EXPECT_EQ(device->Instance(), 2u);
    EXPECT_EQ(system.Device(1).capabilityReads, 0);
}

struct LayoutCase {
    const char* name;
    const char* descriptor;
    core::LayoutRefusal::Why why;
    std::uint16_t outputLength;
    std::uint8_t outputId;
};

// The length is the data bytes plus one for the ID, counted even when the report has none: 95 08
// gives eight fields of 8 bits, so 9. Without an output report it is 0. Length and ID are expected
// on acceptance too.
TEST(CheckAdapterLayout, RefusesAnOutputReportOfAnotherLengthOrWithAnId) {
    const LayoutCase cases[] = {
        {"the adapter", kAdapterDescriptor, core::LayoutRefusal::Why::None, 3, 0},
        {"output report of 8 data bytes", "75 08 95 03 81 02 95 08 91 02", core::LayoutRefusal::Why::OutputLength, 9,
         0},
        {"no output report", "75 08 95 03 81 02", core::LayoutRefusal::Why::OutputLength, 0, 0},
        // Two data bytes with ID 5 count as 3 bytes, as the adapter's; written led by 00 they miss the report.
        {"numbered output report of the adapter's length", "85 05 75 08 95 03 81 02 95 02 91 02",
         core::LayoutRefusal::Why::NumberedOutput, 3, 5},
        {"numbered input, numbered output", "85 01 75 08 95 03 81 02 85 02 95 02 91 02",
         core::LayoutRefusal::Why::NumberedOutput, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = core::ParseReportDescriptor(HexBytes(c.descriptor)).layout.value();
        const core::LayoutRefusal refusal = core::CheckAdapterLayout(layout);
        EXPECT_EQ(refusal.why, c.why);
        EXPECT_EQ(refusal.outputLength, c.outputLength);
        EXPECT_EQ(refusal.outputId, c.outputId);
    }
}

}  // namespace
