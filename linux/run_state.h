#pragma once

#include <optional>
#include <string>

#include "core/saved_config.h"

namespace tarvik {

// What overlapping `tarvik-rc run`s share, in a folder of the user's runtime directory: the runs going on, by process
// id, and the configuration saved when the first of them began. A run that was killed and could not say it ended is
// dropped once its process is gone, so it never holds the restore back.
class RunState {
public:
    // $XDG_RUNTIME_DIR/tarvik-rc, else a folder of this user's in /tmp.
    static std::string Folder();

    // Counts this process in; when no other run is going on, `inUse` becomes what the last one to end sends back.
    static void Begin(const core::SavedConfig& inUse);
    // Counts this process out; what to send back when it was the last run going on, else nothing.
    static std::optional<core::SavedConfig> End();
};

}  // namespace tarvik
