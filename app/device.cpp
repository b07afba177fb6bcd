/*
 * Passes the report's bytes to the device and drops the written count.
 */
#include "app/device.h"

void WriteConfigReport(platform::HidDevice& device, const core::ConfigReport& report) {
    unsigned long written = 0;
    device.WriteOutputReport(report.data(), static_cast<unsigned long>(report.size()), written);
}
