/*
 * Works out what a game controller element shows for an evdev axis under an SDL mapping.
 * SdlAxisIndex turns the event code into SDL's axis number, ControllerElementForAxis finds the
 * element that the mapping gives this number, and ControllerElementValue converts a reading for
 * that element. The inverted, trigger and button flags set in the second step decide the
 * conversion in the third.
 */
#include "core/sdl_controller_element.h"

#include <array>
#include <cctype>
#include <charconv>

namespace core {

namespace {

constexpr std::int32_t kAxisMin = -32768;
constexpr std::int32_t kAxisMax = 32767;

constexpr std::array<std::string_view, 6> kAxes = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

bool IsAxisElement(std::string_view name) {
    for (const auto axis : kAxes) {
        if (name == axis) return true;
    }
    return false;
}

// "a2", "+a2", "-a2", "a2~": the axis number, or none for a button, hat or anything else.
std::optional<int> JoystickAxis(std::string_view input, bool& inverted) {
    // The sign for half an axis is dropped, and the result does not report it.
    if (!input.empty() && (input.front() == '+' || input.front() == '-')) input.remove_prefix(1);
    inverted = !input.empty() && input.back() == '~';
    if (inverted) input.remove_suffix(1);
    // A digit must follow the 'a', which keeps out other inputs that merely start with that
    // letter.
    if (input.size() < 2 || input.front() != 'a' || !std::isdigit(static_cast<unsigned char>(input[1]))) {
        return std::nullopt;
    }
    int axis = 0;
    std::from_chars(input.data() + 1, input.data() + input.size(), axis);
    return axis;
}

constexpr int kAbsHat0X = 0x10;  // ABS_HAT0X..ABS_HAT3Y are hats to SDL, not axes
constexpr int kAbsHat3Y = 0x17;

}  // namespace

int SdlAxisIndex(const EvdevCapabilities& caps, int code) {
    // The range check comes before the lookup, and -1 says that the device has no such axis.
    if (code < 0 || code >= kAbsCodes || !caps.axes[code]) return -1;
    int index = 0;
    for (int other = 0; other < code; ++other) {
        // SDL numbers the axes that are present in code order and leaves the hats out. With codes
        // 0, 1, 0x10, 0x11 and 0x18 present, 0x18 gets index 2.
        if (other >= kAbsHat0X && other <= kAbsHat3Y) continue;
        index += caps.axes[other];
    }
    return index;
}

std::optional<ControllerElement> ControllerElementForAxis(std::string_view mapping, int axis) {
    // The GUID and the name come first; each further field is element:input.
    for (int skip = 0; skip < 2; ++skip) {
        const std::size_t comma = mapping.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        mapping.remove_prefix(comma + 1);
    }
    while (!mapping.empty()) {
        const std::size_t comma = mapping.find(',');
        const std::string_view field = mapping.substr(0, comma);
        mapping = comma == std::string_view::npos ? std::string_view() : mapping.substr(comma + 1);
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view element = field.substr(0, colon);
        bool inverted = false;
        // An input that is no axis gives an empty optional, which differs from every number. An
        // axis of -1 from SdlAxisIndex therefore finds nothing.
        if (JoystickAxis(field.substr(colon + 1), inverted) != axis) continue;
        // "+leftx" and "-leftx" both count as leftx, so that the name compares with kAxes.
        if (!element.empty() && (element.front() == '+' || element.front() == '-')) element.remove_prefix(1);
        // These fields describe the mapping and bind nothing, yet their values can look like an
        // axis: "crc:a1b2" would read as axis 1.
        if (element == "platform" || element == "crc" || element == "hint" || element == "type") continue;
        const bool trigger = element == "lefttrigger" || element == "righttrigger";
        return ControllerElement{
            .name = std::string(element), .trigger = trigger, .button = !IsAxisElement(element), .inverted = inverted};
    }
    return std::nullopt;
}

std::int32_t ControllerElementValue(const ControllerElement& element, std::int32_t axisValue) {
    // Inversion swaps the ends of the input range, so inMax - inMin turns negative and the
    // formulas below need no separate case.
    const std::int32_t inMin = element.inverted ? kAxisMax : kAxisMin;
    const std::int32_t inMax = element.inverted ? kAxisMin : kAxisMax;
    if (element.button) {
        // The middle is -1 for a plain axis and 0 for an inverted one, where pressed means at or
        // below it. A reading of 0 counts as pressed in both cases.
        const std::int32_t threshold = inMin + (inMax - inMin) / 2;
        return (inMax < inMin ? axisValue <= threshold : axisValue >= threshold) ? 1 : 0;
    }
    const std::int32_t outMin = element.trigger ? 0 : kAxisMin;
    const std::int32_t outMax = kAxisMax;
    // A stick that is not inverted has equal ranges and skips the float arithmetic.
    if (inMin == outMin && inMax == outMax) return axisValue;
    const float normalized = static_cast<float>(axisValue - inMin) / static_cast<float>(inMax - inMin);
    // The fraction is cut towards zero: a trigger at reading 0 gives 16383 of 32767. An inverted
    // stick at 32767 has the fraction 0 and gives -32768.
    return outMin + static_cast<std::int32_t>(normalized * static_cast<float>(outMax - outMin));
}

}  // namespace core
