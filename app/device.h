#pragma once

#include "core/adapter_match.h"
#include "core/config_report.h"
#include "platform/hid_controller.h"

using core::MatchDevice;

// Sends the report to the held adapter; a refused write changes nothing and is not reported.
void WriteConfigReport(platform::HidDevice& device, const core::ConfigReport& report);
