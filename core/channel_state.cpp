/*
 * Turns the raw bytes of one input report into named axis values and button states, guided by a
 * parsed report layout. ReadChannels picks the report shape by ID, checks the length, then walks
 * the fields and has ElementValue cut out the bits of each element. A report that is empty,
 * unknown or too short gives an empty state.
 */
#include "core/channel_state.h"

#include <cstdio>

namespace core {

namespace {

constexpr std::uint16_t kGenericDesktopPage = 0x01;
constexpr std::uint16_t kButtonPage = 0x09;
constexpr std::uint32_t kMaxDecodedBits = 32;

std::string AxisName(std::uint32_t usage) {
    static constexpr const char* kDesktopAxes[] = {"X", "Y", "Z", "Rx", "Ry", "Rz", "Slider", "Dial", "Wheel"};
    const auto page = static_cast<std::uint16_t>(usage >> 16);
    const auto id = static_cast<std::uint16_t>(usage);
    // The table covers IDs 0x30 to 0x38 in order; other usages fall through to hex, so page 1 with
    // ID 0x39 becomes 0001:0039.
    if (page == kGenericDesktopPage && id >= 0x30 && id < 0x30 + std::size(kDesktopAxes)) {
        return kDesktopAxes[id - 0x30];
    }
    char name[16];
    std::snprintf(name, sizeof name, "%04X:%04X", page, id);
    return name;
}

// Little-endian bits from the report data, sign-extended when the logical range goes below zero.
std::int32_t ElementValue(std::span<const std::uint8_t> data, std::uint32_t bitOffset, std::uint32_t bitSize,
                          bool isSigned) {
    std::uint32_t raw = 0;
    for (std::uint32_t bit = 0; bit < bitSize; ++bit) {
        const std::uint32_t at = bitOffset + bit;
        if ((data[at / 8] >> (at % 8)) & 1) raw |= 1u << bit;
    }
    // An 8-bit 0xFF becomes -1 here. A full 32-bit value already has its sign in place, and
    // shifting by 32 would be undefined.
    if (isSigned && bitSize < 32 && (raw >> (bitSize - 1)) & 1) raw |= ~0u << bitSize;
    return static_cast<std::int32_t>(raw);
}

}  // namespace

ChannelState ReadChannels(const ReportLayout& layout, std::span<const std::uint8_t> report) {
    ChannelState state;
    if (report.empty()) return state;
    const std::uint8_t id = layout.Numbered() ? report.front() : 0;
    const Report* shape = layout.Find(ReportKind::Input, id);
    // ElementValue indexes the data without a bounds check, so a short report has to stop here.
    if (!shape || report.size() < shape->WireLength()) return state;
    // Bit offsets in the layout count from after the ID byte, so that byte is dropped when there
    // is one.
    const auto data = report.subspan(id != 0 ? 1 : 0);

    for (const auto& field : shape->fields) {
        if (field.constant || !field.variable || field.bitSize == 0 || field.bitSize > kMaxDecodedBits) continue;
        for (std::uint32_t element = 0; element < field.count; ++element) {
            const std::uint32_t usage = field.UsageOf(element);
            if (usage == 0) continue;  // padding that is not marked constant
            const std::int32_t value = ElementValue(data, field.bitOffset + element * field.bitSize, field.bitSize,
                                                    field.logicalMinimum < 0);
            if ((usage >> 16) == kButtonPage && (usage & 0xFFFF) != 0) {
                const std::size_t index = (usage & 0xFFFF) - 1;
                // Buttons may come in any order; numbers skipped by the resize read as released.
                if (state.buttons.size() <= index) state.buttons.resize(index + 1);
                state.buttons[index] = value != 0;
            } else {
                state.axes.push_back({AxisName(usage), value, field.logicalMinimum, field.logicalMaximum});
            }
        }
    }
    return state;
}

}  // namespace core
