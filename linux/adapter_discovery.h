#pragma once

#include <libudev.h>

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

// A hidraw device is the adapter when its `hid` parent has the adapter's identifiers and its report
// descriptor gives the adapter's output report length.
struct Candidate {
    std::optional<Adapter> adapter;
    std::string refusal;  // set when the identifiers match but the rest does not
};
Candidate ExamineHidraw(udev_device* hidraw);

struct Discovery {
    std::vector<Adapter> adapters;  // in the order udev lists them
    std::vector<std::string> refusals;
};
Discovery FindAdapters(udev* context);

}  // namespace tarvik
