/*
 * Reads the generated Windows icon back byte by byte and compares it with the 16 by 16 pixel map.
 * Three offsets mark where the info header, the colour rows and the mask rows start, and PixelAt
 * and MaskSetAt turn a map position into a place in those rows. The first tests fix the size and
 * the header fields that agree with these offsets; the later ones check transparency and colours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/icongen/icon_image.h"

namespace {

using icongen::kIconSize;
using icongen::Rgb;

// The 6-byte file header and one 16-byte entry come first.
constexpr std::size_t kInfoHeaderOffset = 22;
// A 24-bit image needs no colour table, so the pixels follow the 40-byte header at once.
constexpr std::size_t kXorOffset = kInfoHeaderOffset + 40;
constexpr std::size_t kAndOffset = kXorOffset + 16 * 16 * 3;

// Icon files are little-endian. With at() a file that is too short fails the test by an exception
// instead of being read past its end.
std::uint32_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return bytes.at(offset) | (bytes.at(offset + 1) << 8);
}

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return Read16(bytes, offset) | (Read16(bytes, offset + 2) << 16);
}

// Rows are stored bottom-up; the map is top row first.
Rgb PixelAt(const std::vector<std::uint8_t>& bytes, int row, int column) {
    // A row is 16 pixels of 3 bytes, 48 in all, already a multiple of four and so without padding.
    // The top left pixel is at 62 + 15 * 48 = 782, with blue stored first and red last.
    const std::size_t at = kXorOffset + (kIconSize - 1 - row) * 48 + column * 3;
    return Rgb{bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)};
}

bool MaskSetAt(const std::vector<std::uint8_t>& bytes, int row, int column) {
    // Mask rows hold 16 bits and are padded to 4 bytes. The leftmost pixel is the highest bit:
    // column 10 is bit 5 of the second byte.
    const std::size_t at = kAndOffset + (kIconSize - 1 - row) * 4 + column / 8;
    return (bytes.at(at) >> (7 - column % 8)) & 1;
}

TEST(IconFile, HasTheSizeOfOneImageWithMask) {
    // The sum is 22 for the file header and entry, 40 for the info header, 768 for the colours and
    // 64 for the mask.
    EXPECT_EQ(icongen::IconFileBytes().size(), 894u);
}

TEST(IconFile, HeaderFieldsDescribeOne16x16TrueColourImage) {
    const auto bytes = icongen::IconFileBytes();
    struct Field {
        const char* name;
        std::size_t offset;
        int width;
        std::uint32_t expected;
    };
    // The height is doubled to 32 because it covers colours and mask, and the 872 bytes are the
    // 40-byte header plus the 832 of both.
    const Field fields[] = {
        {"reserved", 0, 2, 0},
        {"type icon", 2, 2, 1},
        {"image count", 4, 2, 1},
        {"entry width", 6, 1, 16},
        {"entry height", 7, 1, 16},
        {"entry colour count", 8, 1, 0},
        {"entry reserved", 9, 1, 0},
        {"entry planes", 10, 2, 1},
        {"entry bits per pixel", 12, 2, 24},
        {"entry bytes in image", 14, 4, 872},
        {"entry image offset", 18, 4, 22},
        {"biSize", 22, 4, 40},
        {"biWidth", 26, 4, 16},
        {"biHeight (image and mask)", 30, 4, 32},
        {"biPlanes", 34, 2, 1},
        {"biBitCount", 36, 2, 24},
        {"biCompression BI_RGB", 38, 4, 0},
        {"biSizeImage", 42, 4, 832},
        {"biClrUsed", 54, 4, 0},
    };
    for (const Field& field : fields) {
        const std::uint32_t actual = field.width == 1   ? bytes.at(field.offset)
                                     : field.width == 2 ? Read16(bytes, field.offset)
                                                        : Read32(bytes, field.offset);
        EXPECT_EQ(actual, field.expected) << field.name;
    }
}

TEST(IconFile, MaskIsTransparentExactlyOnTheBackground) {
    const auto bytes = icongen::IconFileBytes();
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) {
            const bool background = icongen::kPixelMap[row][column] == '.';
            EXPECT_EQ(MaskSetAt(bytes, row, column), background) << "row " << row << " column " << column;
        }
    }
}

TEST(IconFile, MaskRowPaddingIsZero) {
    const auto bytes = icongen::IconFileBytes();
    for (int row = 0; row < kIconSize; ++row) {
        // Here row counts stored rows from the bottom, which makes no difference as all 16 are
        // checked.
        EXPECT_EQ(bytes.at(kAndOffset + row * 4 + 2), 0) << "row " << row;
        EXPECT_EQ(bytes.at(kAndOffset + row * 4 + 3), 0) << "row " << row;
    }
}

// A non-black pixel under a set mask bit would invert the screen there instead of letting it through.
TEST(IconFile, BackgroundPixelsAreBlack) {
    const auto bytes = icongen::IconFileBytes();
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) {
            if (icongen::kPixelMap[row][column] == '.') {
                EXPECT_EQ(PixelAt(bytes, row, column), (Rgb{0, 0, 0})) << "row " << row << " column " << column;
            }
        }
    }
}

// The three ranges do not overlap, so no colour passes as two of them, yet a shade may change a
// little without failing the test.
bool IsRed(Rgb c) { return c.red >= 0xC0 && c.green < 0x40 && c.blue < 0x40; }
bool IsDark(Rgb c) { return c.red < 0x40 && c.green < 0x40 && c.blue < 0x40; }
bool IsGrey(Rgb c) { return c.red == c.green && c.green == c.blue && c.red >= 0x60 && c.red <= 0xD0; }

TEST(IconFile, KeyPixelsHaveTheirColours) {
    const auto bytes = icongen::IconFileBytes();
    struct Case {
        const char* what;
        int row;
        int column;
        bool (*check)(Rgb);
    };
    const Case cases[] = {
        {"knob centre", 3, 4, IsRed},
        {"stick", 8, 4, IsDark},
        {"base", 13, 4, IsGrey},
        {"base shadow", 15, 0, IsGrey},
        {"R stem", 3, 10, IsDark},
        {"R bowl", 1, 14, IsDark},
        {"R leg", 6, 14, IsDark},
        {"C back", 12, 10, IsDark},
        {"C top", 9, 12, IsDark},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.check(PixelAt(bytes, c.row, c.column))) << c.what;
    }
}

TEST(IconFile, KeyBackgroundPixelsAreTransparent) {
    const auto bytes = icongen::IconFileBytes();
    struct Case {
        const char* what;
        int row;
        int column;
    };
    const Case cases[] = {
        {"top left corner", 0, 0},
        {"beside the stick", 8, 2},
        {"gap between R and C", 7, 12},
        {"inside the C", 12, 12},
        {"inside the R bowl", 1, 12},
        {"right edge", 8, 15},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(MaskSetAt(bytes, c.row, c.column)) << c.what;
    }
}

}  // namespace
