#include "core/sdl_axis_binding.h"

#include <gtest/gtest.h>

namespace {

// SDL's own mapping for the adapter with gamepad buttons, as SDL_GameControllerMapping printed it.
constexpr const char* kAutomatic =
    "0300f12cc00700001011000011010000,Tarvik RC adapter,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
    "lefttrigger:a2,crc:2cf1,platform:Linux";

TEST(SdlAxisBinding, NamesTheElementEachAxisBecomes) {
    const struct {
        const char* mapping;
        int axis;
        std::optional<std::string> element;
    } cases[] = {
        {kAutomatic, 0, "leftx"},
        {kAutomatic, 2, "lefttrigger"},
        {kAutomatic, 4, "righty"},
        {kAutomatic, 5, std::nullopt},
        // Inverted and half-axis bindings are the same axis; a2 is not a20.
        {"g,n,lefty:a2~,leftx:a3", 2, "lefty"},
        {"g,n,righttrigger:+a1,dpleft:-a1", 1, "righttrigger"},
        {"g,n,leftx:a20", 2, std::nullopt},
        // The name is no binding, even when it looks like one.
        {"g,x:a1,leftx:a0", 1, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::SdlElementOfAxis(c.mapping, c.axis), c.element) << c.mapping << " a" << c.axis;
    }
}

TEST(SdlAxisBinding, OnlyTriggersAreTriggers) {
    EXPECT_TRUE(core::SdlTriggerElement("lefttrigger"));
    EXPECT_TRUE(core::SdlTriggerElement("righttrigger"));
    EXPECT_FALSE(core::SdlTriggerElement("lefty"));
}

}  // namespace
