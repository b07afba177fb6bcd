#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The length of the well-formed UTF-8 sequence at the start of `text` that is no control character (C0, DEL,
// C1) other than tab; 0 when there is none.
std::size_t TextCharacterLength(std::string_view text);

// Text from outside (a device's name or serial) as a terminal or a window may show it: each control character
// and each byte of a broken UTF-8 sequence becomes '?', so that none reaches a terminal as a command.
std::string Printable(std::string_view text);

}  // namespace core
