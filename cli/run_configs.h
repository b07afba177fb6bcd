#pragma once

#include <optional>
#include <string>

#include "core/saved_config.h"

namespace tarvik {

// What a run gives the game. Nothing saved yet: nothing is sent, as the window sends nothing then.
struct GameConfig {
    // The whole configuration, so that its kernel-filter and game-controller keys go with the options; none: the
    // adapter keeps what it has.
    std::optional<core::SavedConfig> config;
    // The profile the game gets, by name; empty when it gets what the main file holds, or the design state.
    std::string profile;
};

// The profile named, else the one in use. Says in one line each what keeps it from being what the user asked: a
// damaged profile file skipped, a name that is none of them, nothing saved yet, or a damaged main file, with what the
// game gets and what comes back after it.
GameConfig ForTheGame(const std::string& path, const std::string& profile);

// What the game's profile holds now, or the main file when the game got what it holds, for an adapter plugged in while
// the game runs: the window may have changed either.
std::optional<core::SavedConfig> ForTheGameNow(const std::string& path, const GameConfig& game);

// What goes back after the last game: the main file as it is now; a damaged one, the profile a line of it still
// names, else the design state; nothing when nothing is saved.
std::optional<core::SavedConfig> ForAfterTheGames(const std::string& path);

}  // namespace tarvik
