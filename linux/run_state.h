#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// A `tarvik-rc run` going on: its process and the profile it gave the game by name; empty when the game got the
// configuration the main file holds.
struct LiveRun {
    pid_t pid = 0;
    std::string profile;

    bool operator==(const LiveRun&) const = default;
};

// What overlapping `tarvik-rc run`s share, in a folder of the user's runtime directory: the runs going on, by process
// id, in the order they began. A run that was killed and could not say it ended is dropped once its process is gone, so
// it never holds the restore back. The adapter holds what the run begun last gave its game; the window follows that.
class RunState {
public:
    // $XDG_RUNTIME_DIR/tarvik-rc, else a folder of this user's in /tmp.
    static std::string Folder();
    // The file in Folder() that holds the list.
    static std::string ListFile();

    // Counts this process in with the profile its game gets; false when the folder is not this user's alone or cannot
    // be made, and the run then counts as the only one.
    static bool Begin(const std::string& profile);

    struct Ending {
        bool last = true;  // no other run is going on: what was saved before goes back
        // Another run goes on and this one was begun after it: the adapter goes back to what the one begun last of
        // those left gave its game.
        std::optional<LiveRun> handOver = std::nullopt;
    };
    // Counts this process out.
    static Ending End();

    // The runs going on, in the order they began; none when the folder is not this user's alone. Reads only: the
    // folder is made, but nothing is written.
    static std::vector<LiveRun> Live();
};

}  // namespace tarvik
