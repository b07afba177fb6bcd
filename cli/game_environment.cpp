/*
 * Asks RunMapping for a mapping for each attached adapter and joins the different ones, one a
 * line, ahead of what SDL_GAMECONTROLLERCONFIG already holds.
 */
#include "cli/game_environment.h"

#include <cstdlib>
#include <vector>

#include "cli/game_layers.h"
#include "core/sdl_sticks_mapping.h"
#include "linux/adapter_discovery.h"
#include "linux/event_node.h"
#include "linux/input_nodes.h"

namespace tarvik {

std::optional<std::string> GameControllerConfig(udev* context, const core::SavedConfig& game) {
    if (!context || game.gameController == core::GameController::AsSdl) return std::nullopt;
    const std::optional<std::string> given = GameEnvironment::OfThisProcess().sdlControllerConfig;
    std::vector<std::string> mappings;
    for (const Adapter& adapter : FindAdapters(context).adapters) {
        const std::string node = FindInputNodes(context, adapter.syspath).event;
        if (node.empty()) continue;
        const std::optional<std::string> mapping = RunMapping(ReadEventNode(node), game, given);
        if (!mapping) continue;
        // Adapters that look alike to SDL can give the same text, which is then put in once.
        bool known = false;
        for (const std::string& other : mappings) known |= other == *mapping;
        if (!known) mappings.push_back(*mapping);
    }
    // None tells the caller to leave the variable alone, even when it already holds mappings.
    if (mappings.empty()) return std::nullopt;
    std::string ours;
    for (const std::string& mapping : mappings) ours += (ours.empty() ? "" : "\n") + mapping;
    return core::MappingFirst(ours, given);
}

}  // namespace tarvik
