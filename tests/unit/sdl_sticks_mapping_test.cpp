/*
 * Checks the mapping line that puts an adapter's four stick channels on a controller's two sticks
 * and none on a trigger. Adapter and Caps describe a device, SdlSticksMapping turns them, the
 * stick mode and the target into one line, and the table compares it whole, so a changed field
 * order fails too. MappingFirst then joins such a line to mappings given already.
 */
#include "core/sdl_sticks_mapping.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

core::EvdevIdentity Adapter(std::string name = "Tarvik RC adapter") {
    return {.bus = 3, .vendor = 0x07C0, .product = 0x1110, .version = 0x0111, .name = std::move(name)};
}

// Sets bits, so the order of codes in the lists does not matter.
core::EvdevCapabilities Caps(std::initializer_list<int> axes, std::initializer_list<int> keys) {
    core::EvdevCapabilities caps;
    for (const int axis : axes) caps.axes.set(axis);
    for (const int key : keys) caps.keys.set(key);
    return caps;
}

// Has 0000 where the name's CRC would stand, and ends with the comma before the name.
const std::string kGuid = "03000000c00700001011000011010000,";
const core::EvdevCapabilities kGamepad = Caps({0, 1, 2, 3, 4}, {0x130, 0x131, 0x133, 0x134});

// A ~ turns an axis, since SDL reads a stick pushed up as the minimum. Axis numbers count only the
// axes present: without code 2, code 3 becomes a2, so yaw is leftx:a2 and lefty is left out.
// Buttons fill a, b, x, y, back, guide, start and leftstick in the order of their codes.
TEST(SdlSticksMapping, PutsTheSticksOnSticksByTheStickModeWithNoTrigger) {
    const struct {
        const char* name;
        core::EvdevIdentity identity;
        core::EvdevCapabilities caps;
        int mode;
        core::SetupTarget target;
        std::string mapping;
    } cases[] = {
        {"Mode 2: yaw and throttle left, throttle up reads up", Adapter(), kGamepad, 2, core::SetupTarget::Rc,
         kGuid + "Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a3,lefty:a2~,rightx:a0,righty:a1~,platform:Linux"},
        {"Mode 1: pitch left, throttle right", Adapter(), kGamepad, 1, core::SetupTarget::Rc,
         kGuid + "Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a3,lefty:a1~,rightx:a0,righty:a2~,platform:Linux"},
        {"joystick target: pitch forward is Y's minimum already", Adapter(), kGamepad, 2, core::SetupTarget::Joystick,
         kGuid + "Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a3,lefty:a2~,rightx:a0,righty:a1,platform:Linux"},
        {"eight joystick buttons, every one a button", Adapter(),
         Caps({0, 1, 2, 3, 4}, {0x120, 0x121, 0x122, 0x123, 0x124, 0x125, 0x126, 0x127}), 2, core::SetupTarget::Rc,
         kGuid + "Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                 "leftx:a3,lefty:a2~,rightx:a0,righty:a1~,platform:Linux"},
        {"no Z: SDL numbers rX as a2, and no element takes the throttle", Adapter(), Caps({0, 1, 3, 4}, {0x130}), 2,
         core::SetupTarget::Rc, kGuid + "Tarvik RC adapter,a:b0,leftx:a2,rightx:a0,righty:a1~,platform:Linux"},
        {"hats are no axes to SDL", Adapter(), Caps({0, 1, 0x10, 0x11, 2, 3}, {}), 2, core::SetupTarget::Rc,
         kGuid + "Tarvik RC adapter,leftx:a3,lefty:a2~,rightx:a0,righty:a1~,platform:Linux"},
        {"a comma or a line end in the name cannot start another field or mapping",
         Adapter("RC, Inc.\n030000005e0400008e02000014010000,X,a:b0"), Caps({0, 1, 2, 3}, {}), 2, core::SetupTarget::Rc,
         kGuid + "RC  Inc. 030000005e0400008e02000014010000 X a:b0,leftx:a3,lefty:a2~,rightx:a0,righty:a1~,"
                 "platform:Linux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SdlSticksMapping(c.identity, c.caps, c.mode, c.target), c.mapping);
    }
}

TEST(SdlSticksMapping, GoesBeforeTheMappingsGivenAlready) {
    // Unset and empty both give the line alone, with no newline after it.
    EXPECT_EQ(core::MappingFirst("ours", std::nullopt), "ours");
    EXPECT_EQ(core::MappingFirst("ours", ""), "ours");
    EXPECT_EQ(core::MappingFirst("ours", "theirs,pad,a:b0\nmore,pad,a:b1"), "ours\ntheirs,pad,a:b0\nmore,pad,a:b1");
}

}  // namespace
