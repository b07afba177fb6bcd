#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace icongen {

inline constexpr int kIconSize = 16;

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The picture, top row first; each character is a key of ColourOf.
extern const std::array<std::string_view, kIconSize> kPixelMap;

// The colour of a map key; none for the transparent background.
std::optional<Rgb> ColourOf(char key);

// The whole .ico file: one 16 x 16 image, 24 bits per pixel, with its 1-bit AND mask.
std::vector<std::uint8_t> IconFileBytes();

}  // namespace icongen
