#pragma once

#include <libudev.h>

#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace tarvik {

struct RunRequest {
    std::string profile;  // empty: the one in use
    bool protonHidraw = false;
    std::vector<std::string> command;
};

// Sends the profile to the adapter, runs the command with the terminal and environment this one has, sends the
// configuration saved before back when the last of the overlapping runs has ended, and gives the command's exit
// status (128 + N for signal N). Nothing that goes wrong with the adapter keeps the command from starting.
int RunWithProfile(udev* context, const std::string& path, const RunRequest& request);

}  // namespace tarvik
