#pragma once

#include <string_view>

#include "cli/exit_codes.h"

namespace tarvik {

// Writes "tarvik-rc: <message>" as one line on stderr.
void StderrLine(std::string_view message);

// The same for an error; gives back the code to exit with.
ExitCode ErrorLine(ExitCode code, std::string_view message);

}  // namespace tarvik
