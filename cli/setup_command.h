#pragma once

#include <libudev.h>

#include <string>

#include "cli/exit_codes.h"
#include "core/setup_target.h"

namespace tarvik {

// The guided setup: asks for each stick's movement, works out the options, sends and checks them, and
// saves them with the adapter's reading. Ctrl-C, a time-out or an order the options cannot reach send the
// configuration saved before back to the adapter. With a profile named, the result goes into it, created when new, and
// it becomes the profile in use.
ExitCode RunSetup(udev* context, const std::string& device, core::SetupTarget target, const std::string& path,
                  const std::string& profile);

}  // namespace tarvik
