/*
 * Decides from the value of PROTON_ENABLE_HIDRAW and the device's ids which way Proton passes a
 * joystick on. ProtonRouteFor adds the caller's finding on node access without testing it.
 */
#include "core/proton_route.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace core {

bool ProtonEnablesHidraw(std::optional<std::string_view> enableHidraw, std::uint16_t vendor, std::uint16_t product) {
    if (!enableHidraw) return false;
    if (*enableHidraw == "1") return true;
    char needle[16];
    // Zero-padded to four digits, as the list writes ids; the hex digits come out in lower case,
    // so the list is lowered too before the search.
    std::snprintf(needle, sizeof needle, "0x%04x/0x%04x", vendor, product);
    std::string haystack(*enableHidraw);
    for (char& c : haystack) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return haystack.find(needle) != std::string::npos;
}

ProtonRoute ProtonRouteFor(std::optional<std::string_view> enableHidraw, std::uint16_t vendor, std::uint16_t product,
                           bool hidrawAccess) {
    return {
        .via = ProtonEnablesHidraw(enableHidraw, vendor, product) ? ProtonRoute::Via::Hidraw : ProtonRoute::Via::Sdl,
        .hidrawAccess = hidrawAccess};
}

}  // namespace core
