#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The name a mistyped one was most likely meant to be: the one fewest single-letter edits away (a letter
// added, dropped, replaced, or two neighbours swapped, as in "lsit"), letter case aside, when those edits
// are at most a third of the longer word; the first of several as close. None when nothing is that close.
std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& names);

}  // namespace core
