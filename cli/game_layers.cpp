/*
 * Follows an adapter's axes from the HID report through the event node, the js node and SDL, adds
 * the route Proton takes, and gathers it all in one GameLayers with its warnings. The event node
 * is read first, because the js and SDL values are worked out from its ranges and current values.
 * A node or axis that cannot be read adds a line to the problems and leaves its values unset, and
 * the reading goes on. RunMapping stands apart so that the mapping shown here and the one given to
 * a game come from the same code.
 */
#include "cli/game_layers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/adapter_match.h"
#include "core/joydev_correction.h"
#include "core/proton_route.h"
#include "core/sdl_joystick.h"
#include "core/sdl_sticks_mapping.h"
#include "linux/js_node.h"

namespace tarvik {

namespace {

// Copies the text, as the pointer from getenv may not outlast a later change of the environment. A
// variable set to nothing gives an empty string, not none.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The view points into `text`, which must outlive it.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::string Name(core::GameAxis axis) { return std::string(core::GameAxisName(axis)); }

// At least two digits: 40 becomes "0x28".
std::string Hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", code);
    return text;
}

// The setup puts roll on X, pitch on Y, throttle on Z and yaw on rX; Ry carries no stick.
std::optional<core::StickFunction> FunctionOn(core::GameAxis axis, const core::SavedConfig& inUse) {
    if (!inUse.target) return std::nullopt;
    for (const core::StickFunction function : core::kStickFunctions) {
        // Compares a function's index with the kernel's axis code. X, Y, Z and RX are codes 0 to
        // 3, so the functions must stand in the order roll, pitch, throttle, yaw; RY is 4 and
        // finds none.
        if (core::Index(function) == static_cast<std::size_t>(core::AbsCode(axis))) return function;
    }
    return std::nullopt;
}

// Relies on event.axes and layers.axes listing the same axes in the same order, as it pairs them
// by position.
void ReadEventAxes(const EventNodeReading& event, const std::string& node, GameLayers& layers) {
    for (std::size_t i = 0; i < event.axes.size(); ++i) {
        const AxisReading& read = event.axes[i];
        const std::string axis = Name(read.axis);
        switch (read.state) {
            case AxisReading::State::Read:
                layers.axes[i].info = read.info;
                break;
            case AxisReading::State::NoRange:
                // Kept although the range is empty, so that the warnings are worked out with this
                // axis too.
                layers.axes[i].info = read.info;
                layers.problems.push_back(axis + ": minimum and maximum are both " + std::to_string(read.info.minimum) +
                                          ", so no movement on it reaches a game");
                break;
            // With no info set, the js and SDL steps pass this axis over.
            case AxisReading::State::Absent:
                layers.problems.push_back(node + " has no " + axis + " axis");
                break;
            case AxisReading::State::Failed:
                layers.problems.push_back(axis + ": " + node + " refused EVIOCGABS: " + std::strerror(read.error));
                break;
            case AxisReading::State::OddAnswer:
                layers.problems.push_back(axis + ": " + node + " answered EVIOCGABS otherwise than evdev does");
                break;
        }
    }
    if (!event.otherAxes.empty()) {
        std::string codes;
        for (const int code : event.otherAxes) codes += (codes.empty() ? "" : ", ") + Hex(code);
        layers.problems.push_back(node + " also has the axes " + codes + ", which the adapter does not report");
    }
}

// The js node's correction per ABS code, or none with the reason among the problems.
std::optional<std::vector<core::JsCorrection>> ReadJsAxes(const std::string& node, GameLayers& layers) {
    if (node.empty()) return std::nullopt;
    const JsNodeReading js = ReadJsNode(node);
    if (js.error != 0) {
        layers.problems.push_back("cannot read " + node + ": " + std::strerror(js.error));
        return std::nullopt;
    }
    // Takes the first error in this order, so a node that fails in several ways gives one line.
    const int failed = js.axisCountError ? js.axisCountError : js.axisMapError ? js.axisMapError : js.correctionError;
    if (failed != 0) {
        layers.problems.push_back(node + " does not tell its axes or their correction: " + std::strerror(failed));
        return std::nullopt;
    }
    // Reported only when no axis at all has a correction. The reading goes on, and the values and
    // the returned list then show the axes uncorrected.
    if (js.correction.empty() ||
        std::all_of(js.correction.begin(), js.correction.end(),
                    [](const core::JsCorrection& c) { return c.type == core::JsCorrection::kNone; })) {
        layers.problems.push_back(node + " has no correction: js readers get the raw values, not -32767..32767");
    }
    // The position is the js node's own axis number and axisMap gives its ABS code: with the map
    // 0, 1, 3 the third correction belongs to RX. The value corrected is the event node's, so an
    // axis without info gets none.
    for (std::size_t i = 0; i < js.axisMap.size() && i < js.correction.size(); ++i) {
        for (AxisLayers& axis : layers.axes) {
            if (js.axisMap[i] == core::AbsCode(axis.axis) && axis.info) {
                axis.js = core::JoydevCorrect(js.correction[i], axis.info->value);
            }
        }
    }
    return js.correction;
}

// Asks for both rights at once without opening the node; access() goes by the real user.
bool MayReadAndWrite(const std::string& node) { return ::access(node.c_str(), R_OK | W_OK) == 0; }

}  // namespace

GameEnvironment GameEnvironment::OfThisProcess() {
    return {.sdlControllerConfig = Variable("SDL_GAMECONTROLLERCONFIG"),
            .sdlDeadzones = Variable("SDL_LINUX_JOYSTICK_DEADZONES"),
            .protonHidraw = Variable("PROTON_ENABLE_HIDRAW")};
}

std::optional<std::string> RunMapping(const EventNodeReading& event, const core::SavedConfig& config,
                                      const std::optional<std::string>& sdlControllerConfig) {
    // After a failed read the identity and capabilities mean nothing, so they must not reach SDL's
    // rules.
    if (event.error != 0 || config.gameController == core::GameController::AsSdl) return std::nullopt;
    if (!core::SdlGameControllerView(event.identity, event.capabilities, View(sdlControllerConfig)).GameController()) {
        return std::nullopt;
    }
    // A configuration without a target is mapped as for Rc.
    return core::SdlSticksMapping(event.identity, event.capabilities, config.stickMode,
                                  config.target.value_or(core::SetupTarget::Rc));
}

// `report` may be none, which leaves the HID values unset while the other layers are still read.
GameLayers ReadGameLayers(udev* context, const Adapter& adapter, const std::optional<core::ChannelState>& report,
                          const core::SavedConfig& inUse, const GameEnvironment& environment) {
    GameLayers layers;
    layers.hidraw = adapter.node;
    layers.kernelFilter = inUse.kernelFilter;
    layers.gameController = inUse.gameController;
    layers.nodes = FindInputNodes(context, adapter.syspath);
    // Names each axis before the nodes are read, since the later steps find an axis by axis.axis.
    for (std::size_t i = 0; i < layers.axes.size(); ++i) {
        AxisLayers& axis = layers.axes[i];
        axis.axis = core::kGameAxes[i];
        axis.function = FunctionOn(axis.axis, inUse);
        if (!report) continue;
        for (const core::AxisValue& value : report->axes) {
            if (value.name == core::GameAxisName(axis.axis)) axis.hid = value.value;
        }
    }

    EventNodeReading event;
    // Until a node has been read the reading counts as failed, so an adapter without an event node
    // cannot pass for one read without error.
    event.error = ENOENT;
    if (!layers.nodes.event.empty()) {
        event = ReadEventNode(layers.nodes.event);
        if (event.error != 0) {
            layers.problems.push_back("cannot read " + layers.nodes.event + ": " + std::strerror(event.error));
        } else {
            ReadEventAxes(event, layers.nodes.event, layers);
        }
    }
    const bool eventRead = !layers.nodes.event.empty() && event.error == 0;
    const auto correction = eventRead ? ReadJsAxes(layers.nodes.joystick, layers) : std::nullopt;

    if (eventRead) {
        layers.sdl =
            core::SdlGameControllerView(event.identity, event.capabilities, View(environment.sdlControllerConfig));
        const bool deadzones = core::SdlHintTrue(View(environment.sdlDeadzones), false);
        for (AxisLayers& axis : layers.axes) {
            axis.sdlAxis = core::SdlAxisIndex(event.capabilities, core::AbsCode(axis.axis));
            if (!axis.info || axis.sdlAxis < 0) continue;
            const std::int32_t value = core::SdlAxisValue(*axis.info, axis.info->value, deadzones);
            axis.sdl = value;
            // For a plain joystick the SDL axis value stands. For a game controller it is replaced
            // by the value of the element the axis is mapped to, if there is one.
            if (!layers.sdl.GameController()) continue;
            axis.element = core::ControllerElementForAxis(layers.sdl.mapping, axis.sdlAxis);
            if (axis.element) axis.sdl = core::ControllerElementValue(*axis.element, value);
        }
        layers.runMapping = RunMapping(event, inUse, environment.sdlControllerConfig);
    }
    // Worked out even when the event node could not be read, since this depends on the hidraw node
    // and the environment.
    layers.proton = core::ProtonRouteFor(View(environment.protonHidraw), core::kAdapterVendorId,
                                         core::kAdapterProductId, MayReadAndWrite(adapter.node));

    core::GameLayerFacts facts;
    facts.eventNode = eventRead;
    facts.correction = correction;
    facts.sdlGameController = layers.sdl.GameController();
    facts.proton = layers.proton;
    for (const AxisLayers& axis : layers.axes) {
        // Axes without info are left out, so positions in facts.axes need not match those in
        // layers.axes.
        if (axis.info) facts.axes.push_back(*axis.info);
    }
    layers.warnings = core::GameWarnings(facts);
    return layers;
}

}  // namespace tarvik
