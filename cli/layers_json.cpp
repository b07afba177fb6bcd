/*
 * Builds the JSON text by hand, from the inside out: InspectJson joins one AdapterObject per
 * adapter, which in turn joins one Axis object per axis. Text from outside passes through Quoted,
 * so it cannot break the syntax, and a value that a layer did not give becomes null, so the keys
 * are the same for each adapter. The result has no line break at its end; the caller adds it.
 */
#include "cli/layers_json.h"

#include <cstdio>

#include "cli/warning_text.h"
#include "core/text_character.h"

namespace tarvik {

namespace {

// A JSON string: names and mappings come from the device, so every quote, backslash and control character is
// escaped, and a byte that is no part of well-formed UTF-8 becomes U+FFFD, since JSON is UTF-8.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = core::TextCharacterLength(text.substr(at));
        if (c == '"' || c == '\\') {
            quoted.append(1, '\\').append(1, c);
        } else if (byte < 0x20 || byte == 0x7f) {
            // The escape is six characters and the closing zero, which fits in eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else if (length > 0) {
            quoted.append(text.substr(at, length));
            at += length;
            continue;
        } else {
            quoted += "\\ufffd";
        }
        ++at;
    }
    return quoted + "\"";
}

// For strings where empty means there is none, such as the path of a node the adapter does not
// have.
std::string OrNull(const std::string& text) { return text.empty() ? "null" : Quoted(text); }

template <typename T>
std::string OrNull(const std::optional<T>& value) {
    // Here only a missing value is null. A string that is present is quoted even when empty,
    // unlike in the overload above.
    if (!value) return "null";
    if constexpr (std::is_same_v<T, std::string>) {
        return Quoted(*value);
    } else {
        return std::to_string(*value);
    }
}

std::string Axis(const AxisLayers& axis) {
    // Takes a pointer to a member of AbsInfo, so one test covers the range, fuzz, flat and value:
    // without info these five keys are null together.
    const auto field = [&](auto member) {
        return axis.info ? std::to_string((*axis.info).*member) : std::string("null");
    };
    std::string json = "{\"axis\": " + Quoted(core::GameAxisName(axis.axis));
    json += ", \"function\": " + (axis.function ? Quoted(core::FunctionName(*axis.function)) : std::string("null"));
    json += ", \"hid\": " + OrNull(axis.hid);
    json += ", \"min\": " + field(&core::AbsInfo::minimum) + ", \"max\": " + field(&core::AbsInfo::maximum);
    json += ", \"fuzz\": " + field(&core::AbsInfo::fuzz) + ", \"flat\": " + field(&core::AbsInfo::flat);
    json += ", \"evdev\": " + field(&core::AbsInfo::value);
    json += ", \"js\": " + OrNull(axis.js);
    json += ", \"sdl\": " + OrNull(axis.sdl);
    json += ", \"sdl_element\": " + (axis.element ? Quoted(axis.element->name) : std::string("null")) + "}";
    return json;
}

std::string AdapterObject(const GameLayers& layers) {
    std::string json = "{\"hidraw\": " + Quoted(layers.hidraw);
    json += ", \"event\": " + OrNull(layers.nodes.event);
    json += ", \"joystick\": " + OrNull(layers.nodes.joystick);
    json += ", \"axes\": [";
    for (std::size_t i = 0; i < layers.axes.size(); ++i) json += (i ? ", " : "") + Axis(layers.axes[i]);
    json += "], \"sdl\": {\"game_controller\": ";
    json += layers.sdl.GameController() ? "true" : "false";
    json += ", \"mapping\": " + OrNull(layers.sdl.mapping);
    json += ", \"run_mapping\": " + OrNull(layers.runMapping) + "}";
    json += ", \"proton\": {\"route\": ";
    json += layers.proton.via == core::ProtonRoute::Via::Hidraw ? "\"hidraw\"" : "\"sdl\"";
    json += ", \"hidraw_access\": ";
    json += layers.proton.hidrawAccess ? "true" : "false";
    json += "}, \"warnings\": [";
    for (std::size_t i = 0; i < layers.warnings.size(); ++i) {
        const WarningText text = TextOf(layers.warnings[i], layers);
        // The std::string is needed because the separator and the literal after it are both plain
        // character pointers, which cannot be added. The two parts of the warning's text, which
        // the screen shows on separate lines, are joined here by a blank.
        json += (i ? ", " : "") + std::string("{\"id\": ") + Quoted(core::GameWarningId(layers.warnings[i])) +
                ", \"text\": " + Quoted(text.what + " " + text.fix) + "}";
    }
    json += "], \"problems\": [";
    for (std::size_t i = 0; i < layers.problems.size(); ++i) json += (i ? ", " : "") + Quoted(layers.problems[i]);
    return json + "]}";
}

}  // namespace

std::string InspectJson(const std::vector<GameLayers>& adapters) {
    std::string json = "{\"adapters\": [";
    // The separator goes before each element but the first, so an empty list gives {"adapters":
    // []}.
    for (std::size_t i = 0; i < adapters.size(); ++i) json += (i ? ", " : "") + AdapterObject(adapters[i]);
    return json + "]}";
}

}  // namespace tarvik
