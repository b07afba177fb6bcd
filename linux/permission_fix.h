#pragma once

#include <string>

namespace tarvik {

// The error line for a node this user may not open, with the one line that fixes it.
std::string PermissionDeniedText(const std::string& node);

}  // namespace tarvik
