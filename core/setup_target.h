#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace core {

// The four stick functions a setup asks for, in the order it asks, each numbered by the axis it belongs
// on: roll on X, pitch on Y, throttle on Z, yaw on rX.
enum class StickFunction : std::size_t { Roll, Pitch, Throttle, Yaw };
inline constexpr std::size_t kStickFunctionCount = 4;
inline constexpr std::array<StickFunction, kStickFunctionCount> kStickFunctions = {
    StickFunction::Roll, StickFunction::Pitch, StickFunction::Throttle, StickFunction::Yaw};

inline constexpr std::size_t Index(StickFunction function) { return static_cast<std::size_t>(function); }

// "roll", "pitch", "throttle", "yaw".
std::string_view FunctionName(StickFunction function);
// The letter radios use in a channel order such as "AETR": aileron, elevator, throttle, rudder.
char FunctionLetter(StickFunction function);

// What a game should see: `Rc` gives the axis maximum for roll right, pitch forward, throttle up and yaw
// right; `Joystick` reports pitch forward as the Y minimum, as a flight stick does.
enum class SetupTarget { Rc, Joystick };
inline constexpr std::array<std::string_view, 2> kSetupTargetNames = {"rc", "joystick"};

// +1 when the function's move must raise its axis, -1 when it must lower it.
int TargetDirection(SetupTarget target, StickFunction function);

}  // namespace core
