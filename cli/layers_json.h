#pragma once

#include <string>
#include <vector>

#include "cli/game_layers.h"

namespace tarvik {

// The object `inspect --json` prints, as the manual page documents it: {"adapters": [...]}, one line.
std::string InspectJson(const std::vector<GameLayers>& adapters);

}  // namespace tarvik
