#pragma once

#include <libudev.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/hid_report_descriptor.h"

namespace tarvik {

struct Adapter {
    std::string node;     // /dev/hidrawN
    std::string syspath;  // of the hidraw device, as udev events name it
    std::string usbPath;  // the USB port path such as "1-1.2"; empty when not on USB
    std::string serial;   // empty when the device has none
    core::ReportLayout layout;
};

// A device with the adapter's identifiers that is not the adapter, and why; each face words the reason.
struct Refusal {
    enum class Why { DescriptorUnreadable, DescriptorRefused, OutputLength, NumberedOutput };
    std::string node;
    std::string syspath;  // of the hidraw device, as udev events name it
    Why why = Why::DescriptorUnreadable;
    std::string parseError;          // with DescriptorRefused
    std::uint16_t outputLength = 0;  // with OutputLength
    std::uint8_t outputId = 0;       // with NumberedOutput
};
// "/dev/hidraw0: output report of 9 bytes, not 3"
std::string RefusalText(const Refusal& refusal);

// Whether a `hid` device has the adapter's identifiers.
bool AdapterIdentity(udev_device* hid);

// A hidraw device is the adapter when its `hid` parent has the adapter's identifiers and its report
// descriptor gives the adapter's output report: its length, and no report ID.
struct Candidate {
    std::optional<Adapter> adapter;
    std::optional<Refusal> refusal;  // set when the identifiers match but the rest does not
};
Candidate ExamineHidraw(udev_device* hidraw);

struct Discovery {
    std::vector<Adapter> adapters;  // in the order udev lists them
    std::vector<Refusal> refusals;
};
Discovery FindAdapters(udev* context);

}  // namespace tarvik
