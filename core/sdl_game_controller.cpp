/*
 * Builds the GUID and mapping strings that SDL would use for an evdev device and decides whether
 * SDL would treat it as a game controller. The GUID comes from the identity alone, while button
 * and axis numbers come from counting the capability bits that are set. A configured mapping is
 * looked for first, by comparing GUIDs with the CRC and version digits zeroed, and the automatic
 * mapping is built only when no configured line matches. The functions share no state, so calls
 * may come in any order.
 */
#include "core/sdl_game_controller.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace core {

namespace {

// Key codes SDL's automatic mapping looks for (linux/input-event-codes.h).
constexpr int kBtnA = 0x130, kBtnB = 0x131, kBtnX = 0x133, kBtnY = 0x134, kBtnWest = 0x134, kBtnNorth = 0x133;
constexpr int kBtnTl = 0x136, kBtnTr = 0x137, kBtnTl2 = 0x138, kBtnTr2 = 0x139, kBtnSelect = 0x13a, kBtnStart = 0x13b,
              kBtnMode = 0x13c, kBtnThumbl = 0x13d, kBtnThumbr = 0x13e;
constexpr int kBtnDpadUp = 0x220, kBtnDpadDown = 0x221, kBtnDpadLeft = 0x222, kBtnDpadRight = 0x223;
constexpr int kAbsX = 0x00, kAbsY = 0x01, kAbsZ = 0x02, kAbsRx = 0x03, kAbsRy = 0x04, kAbsRz = 0x05;
constexpr int kAbsHat1X = 0x12, kAbsHat1Y = 0x13, kAbsHat2X = 0x14, kAbsHat2Y = 0x15;
constexpr int kKeyMax = 0x2ff;
constexpr std::uint16_t kVendorSony = 0x054c;

// Advances a reflected CRC-16 by one byte, lowest bit first, with polynomial 0xA001. For r = 1 the
// first round gives 0xA001 and the eighth 0xC0C1.
std::uint16_t Crc16ForByte(std::uint8_t r) {
    std::uint16_t crc = 0;
    for (int i = 0; i < 8; ++i) {
        crc = static_cast<std::uint16_t>((((crc ^ r) & 1) ? 0xA001 : 0) ^ (crc >> 1));
        r >>= 1;
    }
    return crc;
}

using GuidBytes = std::array<std::uint8_t, 16>;

// Stores each 16-bit field low byte first, so vendor 0x07c0 prints as "c007". The array starts
// zeroed, which leaves the gaps at bytes 6, 10 and 14 as zero padding.
GuidBytes GuidOf(const EvdevIdentity& identity, std::uint16_t crc) {
    GuidBytes guid{};
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        guid[at] = static_cast<std::uint8_t>(v & 0xFF);
        guid[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(0, identity.bus);
    put16(2, crc);
    // Both numbers must be nonzero. If either is zero, the name takes the place of vendor, product
    // and version.
    if (identity.vendor && identity.product) {
        put16(4, identity.vendor);
        put16(8, identity.product);
        put16(12, identity.version);
    } else {
        // SDL_strlcpy of the name into the twelve bytes after bus and CRC, NUL-terminated.
        for (std::size_t i = 0; i < identity.name.size() && i < 11; ++i) {
            guid[4 + i] = static_cast<std::uint8_t>(identity.name[i]);
        }
    }
    return guid;
}

std::string Hex(const GuidBytes& guid) {
    std::string text;
    // Room for two hex digits and the terminating NUL that snprintf writes.
    char pair[3];
    for (const std::uint8_t byte : guid) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// SDL numbers buttons from BTN_JOYSTICK up, then the codes below it; axes by ABS code.
int ButtonIndex(const EvdevCapabilities& caps, int code) {
    // Returns how many present keys come before `code` in that order. With keys 0x120, 0x130 and
    // 0x131 set, 0x131 gets index 2. An absent code still yields a number, so callers test the key
    // bit first.
    int index = 0;
    for (int i = kBtnJoystick; i < kKeyMax; ++i) {
        if (i == code) return index;
        if (caps.keys.test(static_cast<std::size_t>(i))) ++index;
    }
    for (int i = 0; i < kBtnJoystick; ++i) {
        if (i == code) return index;
        if (caps.keys.test(static_cast<std::size_t>(i))) ++index;
    }
    return index;
}

// Counts the present axes below `code`: with axes 0, 1, 2 and 5 set, code 5 gives 3. As with
// buttons, the caller must check that the axis exists.
int AxisIndex(const EvdevCapabilities& caps, int code) {
    int index = 0;
    for (int i = 0; i < code; ++i) {
        if (caps.axes.test(static_cast<std::size_t>(i))) ++index;
    }
    return index;
}

struct Element {
    const char* name;
    char kind = 0;  // 'b' button, 'a' axis, 0 none
    int target = 0;
};

std::string LowerHex(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The bytes SDL 2.26.5 compares: the name CRC (bytes 2, 3) and the version (bytes 12, 13) are left out.
std::string Comparable(std::string guid) {
    // Two hex digits make a byte, so bytes 2 and 3 are characters 4 to 7, and bytes 12 and 13 are
    // characters 24 to 27. The text must have its full 32 digits, because replace throws when the
    // position lies past the end.
    guid.replace(4, 4, "0000");
    guid.replace(24, 4, "0000");
    return guid;
}

// A mapping line's GUID (32 hex digits, before the first comma) with the name CRC and the version cleared.
std::optional<std::string> LineGuid(std::string_view line) {
    // The first comma must sit exactly at index 32. Comments, blank lines and GUIDs of another
    // length therefore yield nothing.
    if (line.find(',') != 32) return std::nullopt;
    std::string guid = LowerHex(line.substr(0, 32));
    for (const char c : guid) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return Comparable(std::move(guid));
}

}  // namespace

std::uint16_t SdlNameCrc(std::string_view name) {
    std::uint16_t crc = 0;
    for (const char c : name) {
        // The low byte of the running CRC is mixed with the character and the high byte is shifted
        // down, so the result depends on the order of the characters. An empty name gives 0.
        crc = static_cast<std::uint16_t>(
            Crc16ForByte(static_cast<std::uint8_t>((crc & 0xFF) ^ static_cast<std::uint8_t>(c))) ^ (crc >> 8));
    }
    return crc;
}

std::string SdlGuid(const EvdevIdentity& identity, bool withNameCrc) {
    return Hex(GuidOf(identity, withNameCrc ? SdlNameCrc(identity.name) : 0));
}

std::optional<std::string> SdlAutomaticMapping(const EvdevIdentity& identity, const EvdevCapabilities& caps) {
    if (!caps.keys.test(kBtnGamepad)) return std::nullopt;
    // An absent key or axis gives an element of kind 0, which the output loop below drops, so the
    // mapping names only inputs the device has.
    auto key = [&](const char* name, int code) {
        return caps.keys.test(static_cast<std::size_t>(code)) ? Element{name, 'b', ButtonIndex(caps, code)}
                                                              : Element{name};
    };
    auto axis = [&](const char* name, int code) {
        return caps.axes.test(static_cast<std::size_t>(code)) ? Element{name, 'a', AxisIndex(caps, code)}
                                                              : Element{name};
    };
    // Prefers the first binding and falls back to the second, so a trigger is bound to an axis
    // when one exists and to its button otherwise.
    auto either = [](Element first, Element second) { return first.kind ? first : second; };
    // For this vendor the codes for x and y trade places: x takes 0x134 and y takes 0x133.
    const bool sony = identity.vendor == kVendorSony;
    // A stick is bound only when both its axes exist; a lone X axis gives no "leftx".
    const bool leftStick = caps.axes.test(kAbsX) && caps.axes.test(kAbsY);
    const bool rightStick = caps.axes.test(kAbsRx) && caps.axes.test(kAbsRy);
    // Hats (ABS_HAT0X..) are left out: SDL makes them hats only when they look digital, and the adapter has none.
    const std::vector<Element> elements = {
        key("a", kBtnA),
        key("b", kBtnB),
        key("x", sony ? kBtnWest : kBtnX),
        key("y", sony ? kBtnNorth : kBtnY),
        key("back", kBtnSelect),
        key("guide", kBtnMode),
        key("start", kBtnStart),
        key("leftstick", kBtnThumbl),
        key("rightstick", kBtnThumbr),
        either(key("leftshoulder", kBtnTl), axis("leftshoulder", kAbsHat1Y)),
        either(key("rightshoulder", kBtnTr), axis("rightshoulder", kAbsHat1X)),
        key("dpup", kBtnDpadUp),
        key("dpdown", kBtnDpadDown),
        key("dpleft", kBtnDpadLeft),
        key("dpright", kBtnDpadRight),
        leftStick ? axis("leftx", kAbsX) : Element{"leftx"},
        leftStick ? axis("lefty", kAbsY) : Element{"lefty"},
        rightStick ? axis("rightx", kAbsRx) : Element{"rightx"},
        rightStick ? axis("righty", kAbsRy) : Element{"righty"},
        either(either(axis("lefttrigger", kAbsHat2Y), axis("lefttrigger", kAbsZ)), key("lefttrigger", kBtnTl2)),
        either(either(axis("righttrigger", kAbsHat2X), axis("righttrigger", kAbsRz)), key("righttrigger", kBtnTr2)),
    };
    const std::uint16_t crc = SdlNameCrc(identity.name);
    std::string name = identity.name;
    // A comma would end the name field early and shift the fields after it.
    for (char& c : name) {
        if (c == ',') c = ' ';
    }
    std::string mapping = SdlGuid(identity, true) + "," + name + ",";
    for (const Element& element : elements) {
        if (element.kind)
            mapping += std::string(element.name) + ":" + element.kind + std::to_string(element.target) + ",";
    }
    // A zero CRC, as an empty name has, gets no field.
    if (crc) {
        char field[16];
        std::snprintf(field, sizeof field, "crc:%04x,", crc);
        mapping += field;
    }
    return mapping + "platform:Linux";
}

SdlControllerView SdlGameControllerView(const EvdevIdentity& identity, const EvdevCapabilities& caps,
                                        std::optional<std::string_view> configHint) {
    SdlControllerView view;
    if (configHint) {
        // Built without the name CRC and then cleared of its version, so it has the same form as
        // what LineGuid returns.
        const std::string device = Comparable(SdlGuid(identity, false));
        std::string_view rest = *configHint;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // The rest is advanced before any `continue`, so a skipped line cannot stall the loop.
            // A last line without a newline empties it.
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // A line that has no valid GUID gives nullopt, which never equals the device's string,
            // so it is skipped here too.
            if (LineGuid(line) != device) continue;
            // The stored text starts at the comma after the GUID, so that the device's own GUID
            // can be put straight in front of it below.
            view = {.source = SdlControllerView::Source::Configured, .mapping = std::string(line.substr(32))};
            // SDL keeps a CRC the line's GUID carries in a "crc:" field, appended without a comma before it.
            const std::string crc = LowerHex(line.substr(6, 2)) + LowerHex(line.substr(4, 2));
            if (crc != "0000" && view.mapping.find("crc:") == std::string::npos) view.mapping += "crc:" + crc + ",";
        }
    }
    if (view.GameController()) {
        // As SDL_GameControllerMapping prints it: the device's own GUID, and the platform where the line had none.
        view.mapping = SdlGuid(identity, true) + view.mapping;
        if (view.mapping.find("platform:") == std::string::npos) {
            view.mapping += view.mapping.back() == ',' ? "platform:Linux" : ",platform:Linux";
        }
        return view;
    }
    // Reached only when no configured line matched. A configured line needs no BTN_GAMEPAD key,
    // but this path does.
    if (auto automatic = SdlAutomaticMapping(identity, caps)) {
        return {.source = SdlControllerView::Source::Automatic, .mapping = std::move(*automatic)};
    }
    return {};
}

}  // namespace core
