#pragma once

#include <libudev.h>

#include "cli/exit_codes.h"

namespace tarvik {

// One line per attached adapter: its node, USB path and serial where it has them, and whether this user may
// write to it.
ExitCode ListAdapters(udev* context);

}  // namespace tarvik
