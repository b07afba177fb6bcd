/*
 * Gives each axis its short name for messages; a value outside the enumeration yields "?" instead
 * of an empty name.
 */
#include "core/abs_axis.h"

namespace core {

std::string_view GameAxisName(GameAxis axis) {
    switch (axis) {
        case GameAxis::X:
            return "X";
        case GameAxis::Y:
            return "Y";
        case GameAxis::Z:
            return "Z";
        case GameAxis::Rx:
            return "Rx";
        case GameAxis::Ry:
            return "Ry";
    }
    return "?";
}

}  // namespace core
