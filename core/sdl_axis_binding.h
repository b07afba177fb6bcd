#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Which game-controller element a joystick axis becomes under an SDL 2.26 mapping line ("GUID,name,a:b0,...,
// lefttrigger:a2,..."): the element whose binding is that axis, whole ("a2"), inverted ("a2~") or one half of it
// ("+a2", "-a2"). None when the mapping leaves the axis unbound.
std::optional<std::string> SdlElementOfAxis(std::string_view mapping, int axis);

// "lefttrigger" and "righttrigger": SDL scales a trigger's axis onto 0..32767.
bool SdlTriggerElement(std::string_view element);

}  // namespace core
