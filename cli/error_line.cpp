#include "cli/error_line.h"

#include <iostream>

#include "core/one_line.h"

namespace tarvik {

// One line whatever its parts: a library's message (strerror, the parser's) may end in a line break of its own.
void StderrLine(std::string_view message) { std::cerr << "tarvik-rc: " << core::OneLine(message) << '\n'; }

ExitCode ErrorLine(ExitCode code, std::string_view message) {
    StderrLine(message);
    return code;
}

}  // namespace tarvik
