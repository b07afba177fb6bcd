#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// The profiles folder beside the main configuration file: `profiles` in the folder of `configPath`.
std::string ProfilesFolder(const std::string& configPath);

// The file of the profile named `name` (a valid name) in that folder.
std::string ProfilePath(const std::string& configPath, std::string_view name);

}  // namespace tarvik
