#include "core/setup_target.h"

namespace core {

namespace {

constexpr std::array<std::string_view, kStickFunctionCount> kNames = {"roll", "pitch", "throttle", "yaw"};
constexpr std::array<char, kStickFunctionCount> kLetters = {'A', 'E', 'T', 'R'};

// One row per target, one column per function in StickFunction's order.
constexpr std::array<std::array<int, kStickFunctionCount>, 2> kDirections = {{
    {+1, +1, +1, +1},  // rc
    {+1, -1, +1, +1},  // joystick
}};

}  // namespace

std::string_view FunctionName(StickFunction function) { return kNames[Index(function)]; }

char FunctionLetter(StickFunction function) { return kLetters[Index(function)]; }

int TargetDirection(SetupTarget target, StickFunction function) {
    return kDirections[static_cast<std::size_t>(target)][Index(function)];
}

}  // namespace core
