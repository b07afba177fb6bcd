/*
 * Turns observed facts about the input layers into a list of warnings and gives each warning a
 * fixed text ID. The checks run in enum order, and each adds its warning at most once however many
 * axes show the problem.
 */
#include "core/game_warnings.h"

#include <algorithm>

namespace core {

std::string_view GameWarningId(GameWarning warning) {
    switch (warning) {
        case GameWarning::DeadBand:
            return "deadband";
        case GameWarning::Smoothing:
            return "smoothing";
        case GameWarning::GameController:
            return "game-controller";
        case GameWarning::ProtonSdl:
            return "proton-sdl";
        case GameWarning::NoInputNode:
            return "no-input-node";
    }
    // Reached only by a value outside the enum; without a default label the compiler can still
    // point out an enumerator that has no case.
    return "?";
}

std::vector<GameWarning> GameWarnings(const GameLayerFacts& facts) {
    std::vector<GameWarning> warnings;
    const bool flat = std::any_of(facts.axes.begin(), facts.axes.end(), [](const AbsInfo& a) { return a.flat > 0; });
    // A correction that is absent counts as no dead band, so either source alone is enough for the
    // warning.
    const bool band = facts.correction && std::any_of(facts.correction->begin(), facts.correction->end(), HasDeadBand);
    if (flat || band) warnings.push_back(GameWarning::DeadBand);
    if (std::any_of(facts.axes.begin(), facts.axes.end(), [](const AbsInfo& a) { return a.fuzz > 0; })) {
        warnings.push_back(GameWarning::Smoothing);
    }
    if (facts.sdlGameController) warnings.push_back(GameWarning::GameController);
    if (facts.proton.via == ProtonRoute::Via::Sdl) warnings.push_back(GameWarning::ProtonSdl);
    if (!facts.eventNode) warnings.push_back(GameWarning::NoInputNode);
    return warnings;
}

}  // namespace core
