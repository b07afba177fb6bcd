#pragma once

#include <libudev.h>

#include <string>

#include "cli/exit_codes.h"

namespace tarvik {

// Shows the adapter's channels live from its input reports until interrupted; waits for the adapter while
// none is there and follows it across unplug and re-plug.
ExitCode MonitorAdapter(udev* context, const std::string& device);

}  // namespace tarvik
