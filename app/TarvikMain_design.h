#pragma once

#include "core/config_report.h"
#include "platform/control_design.h"
#include "platform/form.h"
#include "platform/spin_edit.h"

// The main window's design: settings, then the controls in creation order.
namespace design {

inline constexpr platform::FormDesign kTarvikMainForm{
    L"TTarvikMainForm", L"Tarvik RC", 192, 119, 246, 230, L"MS Sans Serif", -13};

inline constexpr platform::ControlDesign kFromChannel{L"ab Kanal", 39, 204, 53, 16};
inline constexpr platform::ControlDesign kToButtons{L"zu Buttons", 142, 204, 60, 16};
inline constexpr platform::SpinEdit::Design kChannelToButtons{
    96, 200, 41, 24, core::kFirstButtonChannelMin, core::kFirstButtonChannelMax, core::kFirstButtonChannelStart, 2};
inline constexpr platform::ControlDesign kCH12_34{L"Kanal  1,2 und Kanal 3,4 tauschen", 16, 176, 217, 17};
inline constexpr platform::ControlDesign kCH3_4{L"Kanal 3 und 4 tauschen", 16, 152, 217, 17};
inline constexpr platform::ControlDesign kCH1_2{L"Kanal 1 und 2 tauschen", 16, 128, 217, 17};
inline constexpr platform::ControlDesign kInv5{L"rY invertieren", 16, 104, 217, 17};
inline constexpr platform::ControlDesign kInv4{L"rX invertieren", 16, 80, 217, 17};
inline constexpr platform::ControlDesign kInv3{L"Z invertieren", 16, 56, 217, 17};
inline constexpr platform::ControlDesign kInv2{L"Y invertieren", 16, 32, 217, 17};
inline constexpr platform::ControlDesign kInv1{L"X invertieren", 16, 8, 217, 17};

}  // namespace design
