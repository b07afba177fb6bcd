#include "cli/error_line.h"

#include <iostream>

namespace tarvik {

void StderrLine(std::string_view message) { std::cerr << "tarvik-rc: " << message << '\n'; }

ExitCode ErrorLine(ExitCode code, std::string_view message) {
    StderrLine(message);
    return code;
}

}  // namespace tarvik
