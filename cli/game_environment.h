#pragma once

#include <libudev.h>

#include <optional>
#include <string>

#include "core/saved_config.h"

namespace tarvik {

// SDL_GAMECONTROLLERCONFIG for the game `run` starts: the mapping that puts the sticks on sticks for each
// attached adapter that SDL would take for a game controller, before the mappings the variable holds already.
// None (the environment stays as it is) when no adapter needs one or the configuration leaves SDL its own.
std::optional<std::string> GameControllerConfig(udev* context, const core::SavedConfig& game);

}  // namespace tarvik
