#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The text as lines of at most `width` characters, broken at blanks, never inside a word: a word longer
// than a line has a line of its own. A line break in the text stays one; blanks at a break are dropped.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

}  // namespace core
