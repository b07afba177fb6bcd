#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/sdl_game_controller.h"
#include "core/setup_target.h"

namespace core {

// The game-controller mapping for the adapter that puts the sticks on sticks (SDL 2.26.5's mapping syntax and
// its axis and button numbering, src/joystick/linux/SDL_sysjoystick.c ConfigJoystick): yaw on the left stick's
// x, roll on the right stick's x, and throttle and pitch on the y axes as the transmitter's stick mode has them
// (Mode 2: throttle left; Mode 1: throttle right), each y axis turned so that stick up reads up as SDL has it.
// Switches become buttons; there is no trigger, so the throttle's whole travel reaches the game on one axis.
// The axes carry the functions where a setup puts them (roll X, pitch Y, throttle Z, yaw rX), in the target's
// directions; the GUID carries no name CRC, so it fits the adapter whatever name it gives.
std::string SdlSticksMapping(const EvdevIdentity& identity, const EvdevCapabilities& caps, int stickMode,
                             SetupTarget target);

// SDL_GAMECONTROLLERCONFIG's new value: `mapping` first, then the mappings the variable held already,
// newline-joined.
std::string MappingFirst(std::string_view mapping, std::optional<std::string_view> given);

}  // namespace core
