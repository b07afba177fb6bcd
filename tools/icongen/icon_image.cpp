#include "tools/icongen/icon_image.h"

#include <stdexcept>
#include <string>

namespace icongen {

// A control stick at the left, R above C at the right.
const std::array<std::string_view, kIconSize> kPixelMap = {
    "..........KKKK..",
    "...ooo....K...K.",
    "..ohooo...K...K.",
    "..ooooo...KKKK..",
    "..ooood...K.K...",
    "...odd....K..K..",
    "....K.....K...K.",
    "....K...........",
    "....K...........",
    "....K......KKK..",
    "....K.....K...K.",
    "...sKs....K.....",
    ".lllllll..K.....",
    "lllllllll.K.....",
    "ggggggggg.K...K.",
    "sssssssss..KKK..",
};

std::optional<Rgb> ColourOf(char key) {
    switch (key) {
        case '.': return std::nullopt;
        case 'K': return Rgb{0x20, 0x20, 0x28};  // stick and letters
        case 'o': return Rgb{0xE0, 0x10, 0x10};  // knob
        case 'h': return Rgb{0xFF, 0xA0, 0xA0};  // knob highlight
        case 'd': return Rgb{0x90, 0x00, 0x00};  // knob shade
        case 'l': return Rgb{0xC8, 0xC8, 0xC8};  // base top
        case 'g': return Rgb{0x98, 0x98, 0x98};  // base
        case 's': return Rgb{0x60, 0x60, 0x60};  // base shadow
    }
    throw std::invalid_argument(std::string("unknown pixel key '") + key + "'");
}

namespace {

constexpr int kHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;
constexpr int kInfoHeaderSize = 40;
constexpr int kBitsPerPixel = 24;
constexpr int kXorRowSize = kIconSize * 3;  // already a multiple of 4
constexpr int kAndRowSize = 4;              // 16 bits, padded to a 32-bit boundary
constexpr int kImageSize = kInfoHeaderSize + kXorRowSize * kIconSize + kAndRowSize * kIconSize;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

void PutIconHeader(std::vector<std::uint8_t>& out) {
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon, not cursor
    Put16(out, 1);  // one image
    out.push_back(kIconSize);
    out.push_back(kIconSize);
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    Put16(out, 1);     // planes
    Put16(out, kBitsPerPixel);
    Put32(out, kImageSize);
    Put32(out, kHeaderSize + kDirectoryEntrySize);
}

void PutInfoHeader(std::vector<std::uint8_t>& out) {
    Put32(out, kInfoHeaderSize);
    Put32(out, kIconSize);
    Put32(out, 2 * kIconSize);  // XOR image and AND mask stacked
    Put16(out, 1);
    Put16(out, kBitsPerPixel);
    Put32(out, 0);  // BI_RGB
    Put32(out, kImageSize - kInfoHeaderSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
}

// Bitmap rows run bottom-up, pixels as blue, green, red; transparent pixels stay black.
void PutXorPixels(std::vector<std::uint8_t>& out) {
    for (int row = kIconSize - 1; row >= 0; --row) {
        for (char key : kPixelMap[row]) {
            const Rgb colour = ColourOf(key).value_or(Rgb{0, 0, 0});
            out.push_back(colour.blue);
            out.push_back(colour.green);
            out.push_back(colour.red);
        }
    }
}

// A set bit keeps the screen pixel: the background shows through.
void PutAndMask(std::vector<std::uint8_t>& out) {
    for (int row = kIconSize - 1; row >= 0; --row) {
        std::uint32_t bits = 0;
        for (int column = 0; column < kIconSize; ++column) {
            if (!ColourOf(kPixelMap[row][column])) {
                bits |= 0x80000000u >> column;
            }
        }
        for (int byte = 0; byte < kAndRowSize; ++byte) {
            out.push_back(static_cast<std::uint8_t>(bits >> (24 - 8 * byte)));
        }
    }
}

}  // namespace

std::vector<std::uint8_t> IconFileBytes() {
    for (std::string_view row : kPixelMap) {
        if (row.size() != kIconSize) {
            throw std::logic_error("pixel map row is not 16 wide");
        }
    }
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + kDirectoryEntrySize + kImageSize);
    PutIconHeader(out);
    PutInfoHeader(out);
    PutXorPixels(out);
    PutAndMask(out);
    return out;
}

}  // namespace icongen
