#pragma once

#include <libudev.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/abs_axis.h"
#include "core/channel_state.h"
#include "core/game_warnings.h"
#include "core/saved_config.h"
#include "core/sdl_controller_element.h"
#include "core/sdl_game_controller.h"
#include "core/setup_target.h"
#include "linux/adapter_discovery.h"
#include "linux/event_node.h"
#include "linux/input_nodes.h"

namespace tarvik {

// The variables of the command's environment that decide what SDL and Proton make of the adapter.
struct GameEnvironment {
    std::optional<std::string> sdlControllerConfig;  // SDL_GAMECONTROLLERCONFIG
    std::optional<std::string> sdlDeadzones;         // SDL_LINUX_JOYSTICK_DEADZONES
    std::optional<std::string> protonHidraw;         // PROTON_ENABLE_HIDRAW

    static GameEnvironment OfThisProcess();
};

// One axis through every layer. A value is none where its layer did not give it.
struct AxisLayers {
    core::GameAxis axis = core::GameAxis::X;
    std::optional<core::StickFunction> function;     // where the profile in use knows it from a setup
    std::optional<std::int32_t> hid;                 // in the adapter's report
    std::optional<core::AbsInfo> info;               // as EVIOCGABS gave it
    std::optional<std::int32_t> js;                  // what a js reader gets
    int sdlAxis = -1;                                // SDL's joystick axis number
    std::optional<std::int32_t> sdl;                 // what an SDL game gets: the joystick axis, or the element's value
    std::optional<core::ControllerElement> element;  // the game-controller element it becomes
};

// What each layer between the adapter's report and a game hands over, for one adapter.
struct GameLayers {
    std::string hidraw;
    InputNodes nodes;
    std::array<AxisLayers, 5> axes;
    core::SdlControllerView sdl;            // under the command's own SDL_GAMECONTROLLERCONFIG
    std::optional<std::string> runMapping;  // what `run` gives a game, when it gives one
    core::ProtonRoute proton;
    std::vector<core::GameWarning> warnings;
    std::vector<std::string> problems;  // what the nodes answered that is not as the kernel's drivers answer
    core::KernelFilter kernelFilter = core::KernelFilter::Off;  // the configuration's, for the fixes
    core::GameController gameController = core::GameController::Sticks;
};

// Reads the adapter's game nodes now. `report` is the adapter's input report when one was read; `inUse` the
// configuration the adapter has (its setup's target and stick mode, its kernel-filter and game-controller keys).
GameLayers ReadGameLayers(udev* context, const Adapter& adapter, const std::optional<core::ChannelState>& report,
                          const core::SavedConfig& inUse, const GameEnvironment& environment);

// The mapping `run` puts first in SDL_GAMECONTROLLERCONFIG for an adapter whose event node gave `event`: none when
// SDL would not take it for a game controller, or the configuration leaves SDL its own.
std::optional<std::string> RunMapping(const EventNodeReading& event, const core::SavedConfig& config,
                                      const std::optional<std::string>& sdlControllerConfig);

}  // namespace tarvik
