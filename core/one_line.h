#pragma once

#include <string>
#include <string_view>

namespace core {

// A message a library hands over (a D-Bus error, a file's errorString, strerror), fit for one of the programs'
// lines: without blanks at either end, and each line break or tab, with the blanks around it, one space.
std::string OneLine(std::string_view message);

}  // namespace core
