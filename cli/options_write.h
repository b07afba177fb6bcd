#pragma once

#include <libudev.h>

#include <string>

#include "core/config_report.h"
#include "cli/exit_codes.h"

namespace tarvik {

// Writes the whole configuration to the adapter as one report; says what was written only once it was.
ExitCode WriteOptions(udev* context, const core::AdapterOptions& options, const std::string& device);

}  // namespace tarvik
