#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// How Proton's winebus (Proton 8 and later) hands a joystick to a Windows game: through SDL unless
// PROTON_ENABLE_HIDRAW names it ("1" for every device, or a list such as "0x07C0/0x1110,0x044F/0xB10A",
// matched without regard to case); over hidraw the game then needs the user's access to the node.
struct ProtonRoute {
    enum class Via { Sdl, Hidraw };
    Via via = Via::Sdl;
    bool hidrawAccess = false;  // whether the user may open the hidraw node for reading and writing
};
bool ProtonEnablesHidraw(std::optional<std::string_view> enableHidraw, std::uint16_t vendor, std::uint16_t product);
ProtonRoute ProtonRouteFor(std::optional<std::string_view> enableHidraw, std::uint16_t vendor, std::uint16_t product,
                           bool hidrawAccess);

}  // namespace core
