#pragma once

#include <array>

namespace core {

// The German captions of the option controls, as the Windows program has always shown them: the option boxes
// in bit order (two blanks after the first "Kanal" of the last one), then the labels around the first button
// channel.
inline constexpr std::array<const wchar_t*, 8> kOptionCaptions = {
    L"X invertieren",          L"Y invertieren",          L"Z invertieren",
    L"rX invertieren",         L"rY invertieren",         L"Kanal 1 und 2 tauschen",
    L"Kanal 3 und 4 tauschen", L"Kanal  1,2 und Kanal 3,4 tauschen"};
inline constexpr const wchar_t* kFromChannelCaption = L"ab Kanal";
inline constexpr const wchar_t* kToButtonsCaption = L"zu Buttons";

}  // namespace core
