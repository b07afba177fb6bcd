#pragma once

#include <libudev.h>

#include <string>

#include "cli/exit_codes.h"
#include "core/config_report.h"
#include "core/saved_config.h"
#include "linux/adapter_discovery.h"

namespace tarvik {

// Writes the whole configuration to the adapter as one report; says what was written only once it was. Then,
// unless `filter` keeps them, takes the kernel's filters off the adapter's game nodes.
ExitCode WriteOptions(udev* context, const core::AdapterOptions& options, core::KernelFilter filter,
                      const std::string& device);

// The saved configuration's options to an adapter already chosen, and its filters as the configuration says;
// silent on success, on a failure it has written the error line.
ExitCode SendConfigTo(udev* context, const Adapter& adapter, const core::SavedConfig& config);

// The same to a node already chosen, silent on success; on a failure it has written the error line.
ExitCode WriteOptionsTo(const std::string& node, const core::AdapterOptions& options);

}  // namespace tarvik
