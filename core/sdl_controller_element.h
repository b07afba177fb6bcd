#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/sdl_game_controller.h"

namespace core {

// SDL's joystick axis number for an ABS code (ConfigJoystick in src/joystick/linux/SDL_sysjoystick.c): the codes
// the node has, in order, with the hats left out; -1 when the node lacks it.
int SdlAxisIndex(const EvdevCapabilities& caps, int code);

// What a game controller makes of one joystick axis under a mapping (SDL 2.26.5, src/joystick/SDL_gamecontroller.c:
// SDL_PrivateGameControllerParseElement and HandleJoystickAxis).
struct ControllerElement {
    std::string name;       // "leftx", "lefttrigger", ... or a button's name
    bool trigger = false;   // lefttrigger or righttrigger: 0..32767
    bool button = false;    // an axis bound to a button
    bool inverted = false;  // "~" after the axis
};

// The element that `mapping` binds joystick axis `axis` to (the first, as SDL matches them), none when it binds
// none. Half axes ("+a2", "-leftx") count as the element.
std::optional<ControllerElement> ControllerElementForAxis(std::string_view mapping, int axis);

// The value the game reads from that element for a joystick axis value: SDL rescales in single precision from
// the input range (turned by "~") to the output range (0..32767 for a trigger, -32768..32767 for a stick).
// A button reads 1 at or beyond the middle of its range, else 0.
std::int32_t ControllerElementValue(const ControllerElement& element, std::int32_t axisValue);

}  // namespace core
