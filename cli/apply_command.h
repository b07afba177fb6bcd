#pragma once

#include <libudev.h>

#include <string>

#include "cli/exit_codes.h"

namespace tarvik {

// Writes the configuration saved at `path` to the adapter; the default configuration, with a note, when
// there is none or the file is damaged.
ExitCode ApplySaved(udev* context, const std::string& device, const std::string& path);

}  // namespace tarvik
