/*
 * Searches an SDL mapping line for the element bound to a given joystick axis. SdlElementOfAxis
 * goes through the comma-separated fields and returns the first match, and SdlTriggerElement tells
 * whether such a name is a trigger.
 */
#include "core/sdl_axis_binding.h"

namespace core {

std::optional<std::string> SdlElementOfAxis(std::string_view mapping, int axis) {
    const std::string wanted = "a" + std::to_string(axis);
    // The GUID and the name come first and are no bindings.
    int field = 0;
    while (!mapping.empty()) {
        const std::size_t comma = mapping.find(',');
        const std::string_view entry = mapping.substr(0, comma);
        mapping = comma == std::string_view::npos ? std::string_view() : mapping.substr(comma + 1);
        if (field++ < 2) continue;
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view binding = entry.substr(colon + 1);
        // Once the half-axis sign and the inversion mark are gone, the whole text is compared, so
        // axis 1 does not match "a10".
        if (!binding.empty() && (binding.front() == '+' || binding.front() == '-')) binding.remove_prefix(1);
        if (!binding.empty() && binding.back() == '~') binding.remove_suffix(1);
        if (binding == wanted) return std::string(entry.substr(0, colon));
    }
    return std::nullopt;
}

bool SdlTriggerElement(std::string_view element) { return element == "lefttrigger" || element == "righttrigger"; }

}  // namespace core
