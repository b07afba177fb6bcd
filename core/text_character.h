#pragma once

#include <cstddef>
#include <string_view>

namespace core {

// The length of the well-formed UTF-8 sequence at the start of `text` that is no control character (C0, DEL,
// C1) other than tab; 0 when there is none.
std::size_t TextCharacterLength(std::string_view text);

}  // namespace core
