#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/abs_axis.h"

namespace core {

// SDL 2.26.5 (as Debian 12 ships), src/joystick/linux/SDL_sysjoystick.c.

// SDL_GetHintBoolean's reading of a hint's value: unset or empty gives the default, "0" or "false" (any case)
// false, anything else true.
bool SdlHintTrue(std::optional<std::string_view> value, bool byDefault);

// What SDL hands a game for a raw evdev value, with the absinfo it read when it opened the device
// (ConfigJoystick and AxisCorrect). Without SDL_LINUX_JOYSTICK_DEADZONES: floor((raw - min) *
// (65535.0f / (max - min)) - 32768 + 0.5f) in single precision; with it, flat is a dead band around the
// centre. With min == max the raw value passes. Always clamped to -32768..32767.
std::int32_t SdlAxisValue(const AbsInfo& atOpen, std::int32_t raw, bool useDeadzones);

// A joystick axis mapped to a game controller's trigger: -32768..32767 onto 0..32767, as SDL_gamecontroller.c
// scales an axis binding (in single precision), about (axis + 32768) / 2. A centred throttle reads half
// pressed.
std::int32_t SdlTriggerValue(std::int32_t axis);

}  // namespace core
