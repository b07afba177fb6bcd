#pragma once

#include <string>

#include "core/saved_config.h"

namespace tarvik {

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as the XDG rule says), else
// $HOME/.config, with the home folder from the user database when HOME is unset or not absolute; empty when
// neither is known.
std::string ConfigHome();

// ConfigHome()/tarvik-rc/config.
std::string ConfigFilePath();

struct LoadedConfig {
    core::SavedConfig config;  // the design state when nothing valid was found
    bool found = false;        // the file exists
    std::string problem;       // one line naming the file when it is damaged, foreign or unreadable
};

// A missing file is not a problem: found stays false and the design state is used.
LoadedConfig LoadConfig(const std::string& path);

// Empty on success, else one error line. Creates the missing folders (0700), writes a temporary file in the
// same folder, syncs it and renames it over the old file, so a reader sees the old file or the new one.
std::string SaveConfig(const std::string& path, const core::SavedConfig& config);

}  // namespace tarvik
