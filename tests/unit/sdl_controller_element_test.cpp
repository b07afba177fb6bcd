/*
 * Pins which controller element an SDL mapping string gives to a numbered axis, and what an axis
 * value becomes once that binding is applied. The first test parses mappings and checks the
 * trigger, inverted and button flags. The second builds elements with those flags by hand and
 * scales values through them, so a parsing failure leaves the scaling checks standing.
 */
#include "core/sdl_controller_element.h"

#include <gtest/gtest.h>

#include "core/sdl_joystick.h"

namespace {

// SDL 2.26's own mapping for a device with BTN_GAMEPAD, as it printed it for the emulated adapter.
const std::string kAutomatic =
    "0300f12cc00700001011000011010000,Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
    "lefttrigger:a2,crc:2cf1,platform:Linux";

TEST(SdlControllerElement, FindsWhatAMappingMakesOfAnAxis) {
    const struct {
        const char* name;
        std::string mapping;
        int axis;
        std::optional<std::string> element;
        // Compared only where an element is expected, so the flags in the row without one carry no
        // meaning.
        bool trigger, inverted;
    } cases[] = {
        {"Z is SDL's left trigger", kAutomatic, 2, "lefttrigger", true, false},
        {"X is the left stick's x", kAutomatic, 0, "leftx", false, false},
        {"no element for a fifth axis", kAutomatic, 5, std::nullopt, false, false},
        {"a turned axis", "g,n,lefty:a2~,platform:Linux", 2, "lefty", false, true},
        {"a half axis in and out", "g,n,-leftx:+a3", 3, "leftx", false, false},
        {"a12 is not a1", "g,n,leftx:a12,lefty:a1", 1, "lefty", false, false},
        {"the name may look like a binding", "g,leftx:a0,rightx:a0", 0, "rightx", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = core::ControllerElementForAxis(c.mapping, c.axis);
        ASSERT_EQ(found.has_value(), c.element.has_value());
        if (!found) continue;
        EXPECT_EQ(found->name, *c.element);
        EXPECT_EQ(found->trigger, c.trigger);
        EXPECT_EQ(found->inverted, c.inverted);
        EXPECT_FALSE(found->button);
    }
    // The element and the axis prefix are the same letter here: a:a4 has to give an element with
    // its button flag set.
    const auto button = core::ControllerElementForAxis("g,n,a:a4", 4);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->button);
}

TEST(SdlControllerElement, ReadsAsSdlScalesTheBinding) {
    const core::ControllerElement trigger{.name = "lefttrigger", .trigger = true};
    const core::ControllerElement stick{.name = "leftx"};
    const core::ControllerElement turned{.name = "lefty", .inverted = true};
    const core::ControllerElement button{.name = "a", .button = true};
    // A centred throttle reads half pressed as a trigger and its lower half moves nothing below that; on a
    // turned stick axis the whole travel stays.
    for (const int value : {-32768, -16384, -33, 0, 32, 16383, 32767}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(core::ControllerElementValue(trigger, value), core::SdlTriggerValue(value));
        EXPECT_EQ(core::ControllerElementValue(stick, value), value);
    }
    EXPECT_EQ(core::ControllerElementValue(trigger, -32768), 0);
    EXPECT_EQ(core::ControllerElementValue(trigger, 32767), 32767);
    // Turning swaps the two ends exactly. Plain negation of -32768 would give 32768, one past the
    // largest 16-bit value.
    EXPECT_EQ(core::ControllerElementValue(turned, 32767), -32768);
    EXPECT_EQ(core::ControllerElementValue(turned, -32768), 32767);
    // The button switches between -2 and 0, around the middle of the axis, so an axis resting at 0
    // reads pressed.
    EXPECT_EQ(core::ControllerElementValue(button, -2), 0);
    EXPECT_EQ(core::ControllerElementValue(button, 0), 1);
}

}  // namespace
