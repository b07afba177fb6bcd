/*
 * Checks two decisions about how a game gets to see the adapter: which route Proton takes for a
 * given setting, and which warnings follow from the facts gathered about the input layers. Both
 * are tables of inputs and expected results run through one loop. The last lines pin the warning
 * identifiers and an axis name as exact text.
 */
#include <gtest/gtest.h>

#include "core/game_warnings.h"
#include "core/proton_route.h"

namespace {

TEST(ProtonRoute, IsHidrawOnlyWhereProtonEnableHidrawNamesTheAdapter) {
    using Via = core::ProtonRoute::Via;
    struct Case {
        std::optional<std::string_view> value;
        Via via;
    };
    // An unset, empty or "0" value means SDL, and "1" means hidraw whatever the ids. Otherwise one
    // entry of the comma-separated list has to match both ids, in either letter case:
    // 0x07C0/0x1111 fails on the product alone.
    const Case cases[] = {
        {std::nullopt, Via::Sdl},
        {"", Via::Sdl},
        {"0", Via::Sdl},
        {"1", Via::Hidraw},
        {"0x07C0/0x1110", Via::Hidraw},
        {"0x07c0/0x1110", Via::Hidraw},
        {"0x044F/0xB10A,0x07C0/0x1110", Via::Hidraw},
        {"0x044F/0xB10A", Via::Sdl},
        {"07C0/1110", Via::Sdl},  // Proton's form has the 0x
        {"0x07C0/0x1111", Via::Sdl},
    };
    for (const Case& c : cases) {
        const core::ProtonRoute route = core::ProtonRouteFor(c.value, 0x07C0, 0x1110, true);
        EXPECT_EQ(route.via, c.via) << (c.value ? *c.value : "(unset)");
        EXPECT_TRUE(route.hidrawAccess);
    }
    // The access flag is passed through on its own: the route can be hidraw while access to it is
    // missing.
    EXPECT_FALSE(core::ProtonRouteFor("1", 0x07C0, 0x1110, false).hidrawAccess);
}

TEST(GameWarnings, AreDecidedFromWhatTheLayersAreSeenToDo) {
    using W = core::GameWarning;
    const core::AbsInfo kernel{.value = 511, .minimum = 0, .maximum = 1023, .fuzz = 3, .flat = 63, .resolution = 0};
    const core::AbsInfo plain{.value = 511, .minimum = 0, .maximum = 1023, .fuzz = 0, .flat = 0, .resolution = 0};
    core::AbsInfo onlyFuzz = plain;
    onlyFuzz.fuzz = 3;
    const core::ProtonRoute hidraw{.via = core::ProtonRoute::Via::Hidraw, .hidrawAccess = true};
    const core::ProtonRoute sdl{};
    const std::vector<core::JsCorrection> band = {core::JoydevConnectCorrection(kernel)};
    const std::vector<core::JsCorrection> linear = {core::CorrectionWithoutDeadBand(0, 1023)};
    struct Case {
        const char* what;
        core::GameLayerFacts facts;
        std::vector<W> warnings;
    };
    // The vectors are compared in order, so the sequence of warnings counts as well. The dead band
    // is judged by the js correction, not by the event axis: plain axes with the band correction
    // still give DeadBand. One filtered axis among several is enough for Smoothing.
    const Case cases[] = {
        {"the kernel's filters", {true, {kernel, plain}, band, false, hidraw}, {W::DeadBand, W::Smoothing}},
        {"filters off", {true, {plain, plain}, linear, false, hidraw}, {}},
        {"only the js correction", {true, {plain}, band, false, hidraw}, {W::DeadBand}},
        {"only fuzz", {true, {onlyFuzz}, linear, false, hidraw}, {W::Smoothing}},
        {"no js node", {true, {plain}, std::nullopt, false, hidraw}, {}},
        {"a game controller through SDL", {true, {plain}, linear, true, sdl}, {W::GameController, W::ProtonSdl}},
        {"no event node", {false, {}, std::nullopt, false, sdl}, {W::ProtonSdl, W::NoInputNode}},
    };
    for (const Case& c : cases) EXPECT_EQ(core::GameWarnings(c.facts), c.warnings) << c.what;

    EXPECT_EQ(core::GameWarningId(W::DeadBand), "deadband");
    EXPECT_EQ(core::GameWarningId(W::Smoothing), "smoothing");
    EXPECT_EQ(core::GameWarningId(W::GameController), "game-controller");
    EXPECT_EQ(core::GameWarningId(W::ProtonSdl), "proton-sdl");
    EXPECT_EQ(core::GameWarningId(W::NoInputNode), "no-input-node");
    EXPECT_EQ(core::GameAxisName(core::GameAxis::Rx), "Rx");
}

}  // namespace
