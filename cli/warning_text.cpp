/*
 * Turns a warning into a sentence on its cause and one on its remedy. TextOf takes the warning as
 * given and does not check that it holds for the layers; they only supply details, such as the
 * axes concerned, and choose between remedies.
 */
#include "cli/warning_text.h"

namespace tarvik {

namespace {

// Axes whose info could not be had are passed over. With a flat above 0 on X and Rx alone, the
// dead band test gives "X, Rx".
std::string AxesWhere(const GameLayers& layers, bool (*has)(const core::AbsInfo&)) {
    std::string axes;
    for (const AxisLayers& axis : layers.axes) {
        if (axis.info && has(*axis.info))
            axes += (axes.empty() ? "" : ", ") + std::string(core::GameAxisName(axis.axis));
    }
    // With no axis to name, the js correction is named as the place, so the brackets in the
    // warning are never empty.
    return axes.empty() ? "the js correction" : axes;
}

std::string FilterFix(const GameLayers& layers) {
    // Under Keep a plain apply would leave the filter on, so the remedy has to change the setting
    // itself.
    if (layers.kernelFilter == core::KernelFilter::Keep) {
        return "The configuration keeps it (kernel-filter = keep): tarvik-rc set --kernel-filter off, with the options "
               "you use, takes it off and lets every later send take it off.";
    }
    return "tarvik-rc apply takes it off (kernel-filter = off), as every send of the configuration does.";
}

}  // namespace

WarningText TextOf(core::GameWarning warning, const GameLayers& layers) {
    switch (warning) {
        case core::GameWarning::DeadBand:
            return {
                "The kernel puts a dead band around the centre (" +
                    AxesWhere(layers, [](const core::AbsInfo& a) { return a.flat > 0; }) +
                    "): js readers, and SDL games with SDL_LINUX_JOYSTICK_DEADZONES=1, see small movements as none.",
                FilterFix(layers)};
        case core::GameWarning::Smoothing:
            // With a fuzz of 4, the input core drops a change of 1 and averages one of 7 with the
            // old value; from 8 on it passes unaltered.
            return {"The input core smooths every change within twice the fuzz (" +
                        AxesWhere(layers, [](const core::AbsInfo& a) { return a.fuzz > 0; }) +
                        ") for every reader, SDL games included: small movements arrive late or not at all.",
                    FilterFix(layers)};
        case core::GameWarning::GameController:
            // Here the configuration itself asks for SDL's mapping, so starting the game through
            // run is not enough: the setting has to change first.
            if (layers.gameController == core::GameController::AsSdl) {
                return {
                    "SDL takes the adapter for a game controller, and the configuration leaves SDL its own mapping "
                    "(game-controller = as-sdl).",
                    "Set game-controller = sticks in the configuration, then start the game with tarvik-rc run -- "
                    "GAME."};
            }
            return {
                "SDL takes the adapter for a game controller: its own mapping makes Z the left trigger, so a "
                "centred throttle reads half pressed and its lower half does nothing.",
                "Start the game with tarvik-rc run -- GAME (in Steam: tarvik-rc run -- %command%): it gives SDL a "
                "mapping with the sticks on sticks."};
        case core::GameWarning::ProtonSdl:
            return {"PROTON_ENABLE_HIDRAW does not name the adapter, so Proton hands it to Windows games through SDL.",
                    std::string("For a game that should see it as HID, give it the launch options tarvik-rc run "
                                "--proton-hidraw -- %command%") +
                        (layers.proton.hidrawAccess ? "" : "; it then needs the udev rule (tarvik-rc udev-rule)")};
        case core::GameWarning::NoInputNode:
            return {"The adapter has no event node, so games do not see it at all.",
                    "Re-plug it; if that does not help, the kernel's hid-generic driver did not take it (see dmesg)."};
    }
    // Reached only by a value outside the cases above; both texts are then empty.
    return {};
}

}  // namespace tarvik
