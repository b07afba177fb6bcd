#pragma once

#include <string>

#include "core/config_report.h"

namespace core {

// The report as the commands print it: "00 42 0C".
std::string ReportHex(const ConfigReport& report);

// What the options do, in the command's own names: "swap 3-4, invert y"; "no swaps, no inversions".
std::string OptionsSummary(const AdapterOptions& options);

// The whole configuration: the options, then the first button channel: "swap 3-4, invert y, buttons from
// channel 5".
std::string ConfigurationSummary(const AdapterOptions& options);

}  // namespace core
