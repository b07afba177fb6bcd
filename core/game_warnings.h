#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/abs_axis.h"
#include "core/joydev_correction.h"
#include "core/proton_route.h"

namespace core {

// What stands between the adapter's values and a game; each face words them and their fixes.
enum class GameWarning { DeadBand, Smoothing, GameController, ProtonSdl, NoInputNode };

// "deadband", "smoothing", "game-controller", "proton-sdl", "no-input-node"
std::string_view GameWarningId(GameWarning warning);

// What the layers are seen to do, as plain values.
struct GameLayerFacts {
    bool eventNode = false;                               // the adapter has an event node
    std::vector<AbsInfo> axes;                            // as EVIOCGABS answered, those that answered
    std::optional<std::vector<JsCorrection>> correction;  // the js node's, when it has one and answered
    bool sdlGameController = false;
    ProtonRoute proton;
};

// In the order of the enum: deadband (flat > 0 on an axis, or a dead band in the js correction), smoothing
// (fuzz > 0), game-controller, proton-sdl (the route is SDL), no-input-node (no event node).
std::vector<GameWarning> GameWarnings(const GameLayerFacts& facts);

}  // namespace core
