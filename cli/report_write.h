#pragma once

#include <string>

#include "cli/exit_codes.h"
#include "core/config_report.h"

namespace tarvik {

// Writes the configuration to the adapter's node as one report; on a failure it has written the error line.
ExitCode WriteOptions(const std::string& node, const core::AdapterOptions& options);

}  // namespace tarvik
