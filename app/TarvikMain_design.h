#pragma once

#include <array>
#include <cstddef>

#include "core/config_report.h"
#include "core/option_captions.h"
#include "platform/control_design.h"
#include "platform/form.h"
#include "platform/spin_edit.h"

// The main window's design: settings, the option boxes, then the other controls.
namespace design {

inline constexpr platform::FormDesign kTarvikMainForm{
    L"TTarvikMainForm", L"Tarvik RC", 192, 119, 246, 230, L"MS Sans Serif", -13};

// The option boxes by their component names, numbered by their bit in the report's option byte. Bit order is
// also the order of the tab stops and of switching the controls.
enum OptionBit : std::size_t { Inv1, Inv2, Inv3, Inv4, Inv5, CH1_2, CH3_4, CH12_34 };

struct OptionBoxDesign {
    OptionBit bit;
    platform::ControlDesign control;
};

// In the design's order, which is the order of creation: up the column from its bottom box.
inline constexpr std::array<OptionBoxDesign, 8> kOptionBoxes{{
    {CH12_34, {core::kOptionCaptions[CH12_34], 16, 176, 217, 17}},
    {CH3_4, {core::kOptionCaptions[CH3_4], 16, 152, 217, 17}},
    {CH1_2, {core::kOptionCaptions[CH1_2], 16, 128, 217, 17}},
    {Inv5, {core::kOptionCaptions[Inv5], 16, 104, 217, 17}},
    {Inv4, {core::kOptionCaptions[Inv4], 16, 80, 217, 17}},
    {Inv3, {core::kOptionCaptions[Inv3], 16, 56, 217, 17}},
    {Inv2, {core::kOptionCaptions[Inv2], 16, 32, 217, 17}},
    {Inv1, {core::kOptionCaptions[Inv1], 16, 8, 217, 17}},
}};

// Each bit's row in kOptionBoxes; a bit without a box keeps the row count.
constexpr std::array<std::size_t, kOptionBoxes.size()> RowsByBit() {
    std::array<std::size_t, kOptionBoxes.size()> rows{};
    rows.fill(kOptionBoxes.size());
    for (std::size_t row = 0; row < kOptionBoxes.size(); ++row) {
        rows[kOptionBoxes[row].bit] = row;
    }
    return rows;
}
inline constexpr std::array<std::size_t, kOptionBoxes.size()> kRowOfBit = RowsByBit();

constexpr bool OneBoxPerBit() {
    for (const std::size_t row : kRowOfBit) {
        if (row == kOptionBoxes.size()) return false;
    }
    return true;
}
static_assert(OneBoxPerBit(), "each bit of the option byte has one box");

constexpr const wchar_t* Caption(OptionBit bit) { return kOptionBoxes[kRowOfBit[bit]].control.caption; }

inline constexpr platform::ControlDesign kFromChannel{core::kFromChannelCaption, 39, 204, 53, 16};
inline constexpr platform::ControlDesign kToButtons{core::kToButtonsCaption, 142, 204, 60, 16};
inline constexpr platform::SpinEdit::Design kChannelToButtons{
    96, 200, 41, 24, core::kFirstButtonChannelMin, core::kFirstButtonChannelMax, core::kFirstButtonChannelStart, 2};

}  // namespace design
