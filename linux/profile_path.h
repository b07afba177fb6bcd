#pragma once

#include <string>
#include <string_view>

#include "core/saved_config.h"

namespace tarvik {

// The profiles folder beside the main configuration file: `profiles` in the folder of `configPath`.
std::string ProfilesFolder(const std::string& configPath);

// The file named after the profile `name` (a valid name) in that folder.
std::string ProfilePath(const std::string& configPath, std::string_view name);

// The profile a file in that folder holds: the name the file gives, else the file's own name.
std::string HeldProfileName(const core::SavedConfig& config, const std::string& fileName);

// The file a save of the profile `name` writes: the one that holds it, else ProfilePath, unless a file copied in by
// hand holds another profile there; then a free name beside it, so that the other profile is not written over.
std::string ProfileFile(const std::string& configPath, std::string_view name);

}  // namespace tarvik
