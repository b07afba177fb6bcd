#pragma once

#include <libudev.h>

#include <string>

#include "core/config_report.h"
#include "cli/exit_codes.h"

namespace tarvik {

// Writes the configuration to the adapter and, once the adapter has taken it, saves it in the configuration
// file at `path` (keeping the file's send-on-plug setting).
ExitCode SetOptions(udev* context, const core::AdapterOptions& options, const std::string& device,
                    const std::string& path);

}  // namespace tarvik
