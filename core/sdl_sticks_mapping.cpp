#include "core/sdl_sticks_mapping.h"

#include <algorithm>
#include <array>

#include "core/sdl_controller_element.h"

namespace core {

namespace {

// SDL 2.26's controller buttons in the order of SDL_GameControllerButton.
constexpr std::array<std::string_view, 21> kButtons = {"a",
                                                       "b",
                                                       "x",
                                                       "y",
                                                       "back",
                                                       "guide",
                                                       "start",
                                                       "leftstick",
                                                       "rightstick",
                                                       "leftshoulder",
                                                       "rightshoulder",
                                                       "dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright",
                                                       "misc1",
                                                       "paddle1",
                                                       "paddle2",
                                                       "paddle3",
                                                       "paddle4",
                                                       "touchpad"};

// SDL counts buttons from BTN_JOYSTICK up, then the codes below it.
int SdlButtonCount(const EvdevCapabilities& caps) { return static_cast<int>(caps.keys.count()); }

// A name as a mapping's second field holds it: no comma, which ends the field, and no control character, which
// could start another mapping line.
std::string MappingName(std::string_view name) {
    std::string field;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        field += c == ',' || byte < 0x20 || byte == 0x7f ? ' ' : c;
    }
    return field;
}

}  // namespace

std::string SdlSticksMapping(const EvdevIdentity& identity, const EvdevCapabilities& caps, int stickMode,
                             SetupTarget target) {
    std::string mapping = SdlGuid(identity, false) + "," + MappingName(identity.name);
    const int buttons = std::min<int>(SdlButtonCount(caps), static_cast<int>(kButtons.size()));
    const auto bind = [&mapping](std::string_view element, char kind, int input, bool turned) {
        mapping.append(",").append(element).append(":").append(1, kind).append(std::to_string(input));
        if (turned) mapping.append("~");
    };
    for (int b = 0; b < buttons; ++b) bind(kButtons[b], 'b', b, false);

    // Function, element, and the direction that element reads as positive: right for x, down for y.
    struct Element {
        StickFunction function;
        const char* name;
        int positive;  // +1: the function's own way (right, up, forward) is positive in SDL; -1: negative
    };
    const bool throttleLeft = stickMode != 1;
    const Element elements[] = {
        {StickFunction::Yaw, "leftx", +1},
        {throttleLeft ? StickFunction::Throttle : StickFunction::Pitch, "lefty", -1},
        {StickFunction::Roll, "rightx", +1},
        {throttleLeft ? StickFunction::Pitch : StickFunction::Throttle, "righty", -1},
    };
    for (const Element& element : elements) {
        const int axis = SdlAxisIndex(caps, static_cast<int>(Index(element.function)));
        if (axis < 0) continue;
        const bool turned = TargetDirection(target, element.function) != element.positive;
        bind(element.name, 'a', axis, turned);
    }
    return mapping + ",platform:Linux";
}

std::string MappingFirst(std::string_view mapping, std::optional<std::string_view> given) {
    if (!given || given->empty()) return std::string(mapping);
    return std::string(mapping) + "\n" + std::string(*given);
}

}  // namespace core
