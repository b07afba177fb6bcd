#pragma once

#include <libudev.h>

#include <string>

#include "cli/exit_codes.h"

namespace tarvik {

struct InspectRequest {
    bool json = false;   // one object instead of the screen
    bool watch = false;  // follow every change and plug until interrupted
};

// Shows what each layer between each attached adapter and a game hands over: the kernel's event and js nodes,
// SDL and Proton, with warnings and their fixes. The configuration at `path` names the functions on the axes.
ExitCode InspectAdapters(udev* context, const InspectRequest& request, const std::string& path);

}  // namespace tarvik
