#pragma once

#include <libudev.h>

#include <optional>
#include <string>

#include "cli/exit_codes.h"

namespace tarvik {

// The profile subcommands over the store beside the configuration file `path`.
ExitCode ListProfiles(const std::string& path);
ExitCode ShowProfile(const std::string& path, const std::string& name);
// Saves the configuration in use as the profile `name`, created or replaced.
ExitCode SaveProfileAs(const std::string& path, const std::string& name);
// Sends the profile to the adapter when one is attached, then makes it the one in use.
ExitCode UseProfileNamed(udev* context, const std::string& path, const std::string& name, const std::string& device);
ExitCode RenameProfileNamed(const std::string& path, const std::string& from, const std::string& to);
ExitCode RemoveProfileNamed(const std::string& path, const std::string& name);
// Refuses a folder that does not exist, and a file that does unless `replace`.
ExitCode ExportProfileNamed(const std::string& path, const std::string& name, const std::string& file, bool replace);
ExitCode ImportProfileFrom(const std::string& path, const std::string& file, const std::optional<std::string>& name);

}  // namespace tarvik
