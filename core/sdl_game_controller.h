#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// SDL 2.26.5 (as Debian 12 ships): src/joystick/SDL_joystick.c (the GUID), src/joystick/linux/SDL_sysjoystick.c
// (LINUX_JoystickGetGamepadMapping) and src/joystick/SDL_gamecontroller.c (the mappings and their order).

// What an evdev device tells SDL about itself: EVIOCGID, EVIOCGNAME and the EV_KEY and EV_ABS bits.
struct EvdevIdentity {
    std::uint16_t bus = 0;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::uint16_t version = 0;
    std::string name;
};
inline constexpr int kKeyCodes = 0x300;  // KEY_CNT
inline constexpr int kAbsCodes = 0x40;   // ABS_CNT
struct EvdevCapabilities {
    std::bitset<kKeyCodes> keys;
    std::bitset<kAbsCodes> axes;
};

inline constexpr int kBtnJoystick = 0x120;  // BTN_JOYSTICK, BTN_TRIGGER
inline constexpr int kBtnGamepad = 0x130;   // BTN_GAMEPAD, BTN_SOUTH, BTN_A

// SDL_crc16 over the name, the CRC a GUID carries.
std::uint16_t SdlNameCrc(std::string_view name);
// The 32 hex digits SDL_JoystickGetGUIDString gives, e.g. "0300f12cc00700001011000011010000"; withNameCrc
// false gives the form a mapping may use to match any name ("03000000c007...").
std::string SdlGuid(const EvdevIdentity& identity, bool withNameCrc);

// The mapping SDL makes itself for a device with BTN_GAMEPAD, as SDL_GameControllerMapping prints it:
// "GUID,name,a:b0,...,lefttrigger:a2,crc:2cf1,platform:Linux". None without BTN_GAMEPAD.
std::optional<std::string> SdlAutomaticMapping(const EvdevIdentity& identity, const EvdevCapabilities& caps);

// Whether SDL opens the device as a game controller, and with which mapping.
struct SdlControllerView {
    enum class Source { None, Configured, Automatic };
    Source source = Source::None;
    std::string mapping;  // as SDL_GameControllerMapping prints the one SDL uses
    bool GameController() const { return source != Source::None; }
};
// `configHint` is SDL_GAMECONTROLLERCONFIG's value (newline-separated mappings) or none. A line applies when its
// GUID equals the device's but for the name CRC and the version, which SDL 2.26.5 leaves out of the comparison
// (measured: a line with another CRC, another version or a "platform:" of another system applies too); of
// several such lines the last wins, since each replaces the one before. A CRC in the line's GUID ends up in a
// "crc:" field appended to the line without a comma, so that the line's last field changes (measured). Without one, a
// device with BTN_GAMEPAD gets the automatic mapping.
SdlControllerView SdlGameControllerView(const EvdevIdentity& identity, const EvdevCapabilities& caps,
                                        std::optional<std::string_view> configHint);

}  // namespace core
