#pragma once

#include <QtGlobal>

#include <array>

#include "core/option_captions.h"

// The window's design: the nine option controls as the Windows program has them, by their component names, in
// bit order and tab order; the German captions are the source texts that the English translation replaces.
namespace design {

struct OptionBoxDesign {
    const char* name;
    const wchar_t* caption;
};

inline constexpr std::array<OptionBoxDesign, 8> kOptionBoxes{{
    {"Inv1", core::kOptionCaptions[0]},
    {"Inv2", core::kOptionCaptions[1]},
    {"Inv3", core::kOptionCaptions[2]},
    {"Inv4", core::kOptionCaptions[3]},
    {"Inv5", core::kOptionCaptions[4]},
    {"CH1_2", core::kOptionCaptions[5]},
    {"CH3_4", core::kOptionCaptions[6]},
    {"CH12_34", core::kOptionCaptions[7]},
}};

inline constexpr OptionBoxDesign kFromChannel{"FromChannel", core::kFromChannelCaption};
inline constexpr const char* kChannelToButtons = "ChannelToButtons";
inline constexpr OptionBoxDesign kToButtons{"ToButtons", core::kToButtonsCaption};

// The profile row above the options: the selector and its five buttons, in tab order.
inline constexpr const char* kProfileContext = "ProfileBar";
inline constexpr const char* kProfileSelector = "ProfileSelector";

struct ProfileButtonDesign {
    const char* name;
    const char* caption;  // German, translated in kProfileContext
};

enum class ProfileButton { New, Rename, Delete, Export, Import };
inline constexpr std::array<ProfileButtonDesign, 5> kProfileButtons{{
    {"NewProfile", QT_TRANSLATE_NOOP("ProfileBar", "Neu...")},
    {"RenameProfile", QT_TRANSLATE_NOOP("ProfileBar", "Umbenennen...")},
    {"DeleteProfile", QT_TRANSLATE_NOOP("ProfileBar", "Löschen")},
    {"ExportProfile", QT_TRANSLATE_NOOP("ProfileBar", "Exportieren...")},
    {"ImportProfile", QT_TRANSLATE_NOOP("ProfileBar", "Importieren...")},
}};

// The context in which the translation finds the captions.
inline constexpr const char* kCaptionContext = "MainWindow";

}  // namespace design
