#pragma once

#include <string>

#include "cli/game_layers.h"

namespace tarvik {

// A warning in words: what stands between the adapter and the game, and what fixes it.
struct WarningText {
    std::string what;
    std::string fix;
};
WarningText TextOf(core::GameWarning warning, const GameLayers& layers);

}  // namespace tarvik
