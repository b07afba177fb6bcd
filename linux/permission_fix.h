#pragma once

#include <string>

namespace tarvik {

// The one line that installs the udev rule which lets the user at the seat open the adapter.
inline constexpr const char* kInstallRuleCommand = "tarvik-rc udev-rule | sudo tee /etc/udev/rules.d/70-tarvik-rc.rules";

// The error line for a node this user may not open, with the one line that fixes it.
std::string PermissionDeniedText(const std::string& node);

}  // namespace tarvik
