#pragma once

#include <libudev.h>

#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "core/config_report.h"
#include "core/saved_config.h"

namespace tarvik {

// Writes the configuration to the adapter and, once the adapter has taken it, saves it in the configuration
// file at `path` (keeping the file's send-on-plug setting). `kernelFilter`, when given, is saved with it and
// decides this send already; without it the saved one does.
ExitCode SetOptions(udev* context, const core::AdapterOptions& options, std::optional<core::KernelFilter> kernelFilter,
                    const std::string& device, const std::string& path);

}  // namespace tarvik
