#pragma once

#include <string>

#include "core/saved_config.h"

namespace tarvik {

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as the XDG rule says), else $HOME/.config,
// with the home folder from the user database when HOME is unset or not absolute; empty when neither is known.
std::string ConfigHome();

// ConfigHome()/tarvik-rc/config.
std::string ConfigFilePath();

// What went wrong with the file, as values: each program words it in its own language.
struct ConfigError {
    enum class Kind {
        None,
        NoHome,              // no path: neither XDG_CONFIG_HOME nor the home folder is known
        CannotRead,          // errno
        NotRegular,          // a folder, a FIFO or a device where the file belongs
        Damaged,             // detail: the parser's line
        CannotCreateFolder,  // folder, errno
        CannotCreateFile,    // folder, errno: the temporary file
        WritingFailed,       // errno
        CannotReplace,       // errno: the rename, or following a link
        FolderInTheWay,      // a folder with files in it where the file belongs
    };
    Kind kind = Kind::None;
    std::string path;    // the file as the caller named it
    std::string folder;  // the folder that could not be made or written in
    int error = 0;       // errno of the failed call
    std::string detail;

    explicit operator bool() const { return kind != Kind::None; }
};

// The command's one English line for an error.
std::string ConfigErrorText(const ConfigError& error);

struct LoadedConfig {
    core::SavedConfig config;  // the design state when nothing valid was found
    bool found = false;        // the file exists
    ConfigError error;
    std::string problem;       // ConfigErrorText(error), empty when there is none
    std::string profileNamed;  // a damaged file: the profile a sound line of it still names, else empty
};

// A missing file is not a problem: found stays false and the design state is used.
LoadedConfig LoadConfig(const std::string& path);

// The file a save writes: `path`, or where its symbolic links lead, so that a link a dotfile manager keeps stays a
// link. Sets `error` (errno) and returns `path` when the links cannot be followed.
std::string ConfigFileTarget(const std::string& path, int& error);

// Creates the missing folders (0700), writes a temporary file beside the target, syncs it and renames it over the old
// file, so a reader sees the old file or the new one. A new file is 0600; one replaced keeps its mode, unless its owner
// may not read or write it: then 0600. An empty folder where the file belongs is removed first; one with files in it
// is left alone.
ConfigError WriteConfig(const std::string& path, const core::SavedConfig& config);

// Empty on success, else ConfigErrorText of WriteConfig's error.
std::string SaveConfig(const std::string& path, const core::SavedConfig& config);

}  // namespace tarvik
