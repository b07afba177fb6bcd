#pragma once

#include <string>

namespace tarvik {

// What overlapping `tarvik-rc run`s share, in a folder of the user's runtime directory: the runs going on, by process
// id. A run that was killed and could not say it ended is dropped once its process is gone, so it never holds the
// restore back.
class RunState {
public:
    // $XDG_RUNTIME_DIR/tarvik-rc, else a folder of this user's in /tmp.
    static std::string Folder();

    // Counts this process in; false when the folder is not this user's alone or cannot be made, and the run then
    // counts as the only one.
    static bool Begin();
    // Counts this process out; true when it was the last run going on.
    static bool End();
};

}  // namespace tarvik
