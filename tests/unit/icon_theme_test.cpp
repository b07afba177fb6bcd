// The icon theme's files (PNG at each size, SVG) drawn from the same map as the Windows icon.
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/icongen/icon_image.h"
#include "tools/icongen/icon_raster.h"
#include "tools/icongen/png_file.h"
#include "tools/icongen/svg_file.h"

namespace {

using icongen::kIconSize;
using icongen::kPixelMap;
using icongen::Rgba;

// Characters for which ColourOf gives no colour become fully transparent, the others fully opaque,
// so alpha alone tells the picture from the background.
Rgba MapPixel(int row, int column) {
    const auto colour = icongen::ColourOf(kPixelMap[row][column]);
    return colour ? Rgba{colour->red, colour->green, colour->blue, 255} : Rgba{0, 0, 0, 0};
}

int OpaqueMapPixels() {
    int count = 0;
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) count += MapPixel(row, column).alpha == 255;
    }
    return count;
}

TEST(IconRaster, MultiplesOf16AreTheMapEnlargedExactly) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const auto pixels = icongen::RasterImage(size);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
        // Each map square becomes scale by scale pixels: at 48 px the scale is 3, so pixel row 47
        // comes from map row 15.
        const int scale = size / kIconSize;
        // Mismatches are counted and checked once per size, as a check per pixel could print 65536
        // failures at 256 px.
        int wrong = 0;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                wrong += !(pixels[row * size + column] == MapPixel(row / scale, column / scale));
            }
        }
        EXPECT_EQ(wrong, 0) << size << " px";
    }
}

// Between multiples the picture covers the same share of the square: blending neither grows nor shrinks it.
TEST(IconRaster, OtherSizesBlendEdgesAndKeepTheCoveredArea) {
    for (const int size : {22, 24}) {
        const auto pixels = icongen::RasterImage(size);
        long alphaSum = 0;
        int partial = 0;
        for (const Rgba& pixel : pixels) {
            alphaSum += pixel.alpha;
            partial += pixel.alpha != 0 && pixel.alpha != 255;
        }
        // One map square covers (size / 16) squared pixels, 2.25 at 24 px, each worth 255 when
        // opaque. Rounding alpha to a whole number can move a pixel by up to 0.5, hence the
        // allowed difference of 288 at 24 px.
        const double expected = 255.0 * OpaqueMapPixels() * size * size / (kIconSize * kIconSize);
        EXPECT_NEAR(static_cast<double>(alphaSum), expected, 0.5 * size * size) << size << " px";
        // Partly transparent pixels show that edges are blended and not just taken from the
        // nearest map square.
        EXPECT_GT(partial, 0) << size << " px";
        EXPECT_EQ(pixels.front().alpha, 0) << "top left corner, " << size << " px";
        // Bottom left lies wholly inside the base's shadow row.
        EXPECT_EQ(pixels[(size - 1) * size], MapPixel(kIconSize - 1, 0)) << size << " px";
    }
}

TEST(IconRaster, RefusesSizesWithoutPixels) {
    EXPECT_THROW(icongen::RasterImage(0), std::invalid_argument);
    // 16 divides this size too, so a check for multiples alone would let it through.
    EXPECT_THROW(icongen::RasterImage(-16), std::invalid_argument);
}

// PNG numbers are big-endian, unlike those in a Windows icon file.
std::uint32_t Big32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) << 24 | bytes.at(at + 1) << 16 | bytes.at(at + 2) << 8 | bytes.at(at + 3);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG file into its chunks, failing the test on a bad CRC or a cut-off chunk.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& file) {
    std::vector<Chunk> chunks;
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of CRC, so an IHDR with 13 data bytes takes 25 and the next chunk is at 33.
    for (std::size_t at = 8; at < file.size();) {
        const std::uint32_t length = Big32(file, at);
        // This has to come before the copy and the CRC, which rely on the length.
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "chunk at " << at << " runs past the end";
            break;
        }
        Chunk chunk{std::string(file.begin() + at + 4, file.begin() + at + 8),
                    {file.begin() + at + 8, file.begin() + at + 8 + length}};
        // The CRC covers type and data but not the length field, so it starts 4 bytes in and runs
        // over length + 4 bytes.
        const uLong crc = crc32(0, file.data() + at + 4, length + 4);
        EXPECT_EQ(Big32(file, at + 8 + length), crc) << chunk.type << " CRC";
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

TEST(IconPng, IsAnRgbaPngOfTheRasterAtEachThemeSize) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const auto file = icongen::PngFileBytes(size);
        ASSERT_GE(file.size(), 8u);
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        const auto chunks = Chunks(file);
        // Exactly one IDAT is expected, because the pixel data is unpacked below from chunks[1]
        // alone.
        ASSERT_EQ(chunks.size(), 3u) << size << " px";
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        const auto& header = chunks[0].data;
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(Big32(header, 0), static_cast<std::uint32_t>(size));
        EXPECT_EQ(Big32(header, 4), static_cast<std::uint32_t>(size));
        EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()),
                  (std::vector<std::uint8_t>{8, 6, 0, 0, 0}))
            << "8-bit RGBA, deflate, no interlace";

        // Each row is one filter byte plus 4 bytes per pixel: 65 at 16 px, 1040 for all 16 rows.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(size) * (1 + 4 * size));
        // uncompress reads the buffer size from length and writes the unpacked size back. Too much
        // data returns an error, too little shows in the comparison after it.
        uLongf length = rows.size();
        ASSERT_EQ(uncompress(rows.data(), &length, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
        ASSERT_EQ(length, rows.size());
        const auto pixels = icongen::RasterImage(size);
        int wrong = 0;
        for (int row = 0; row < size; ++row) {
            const std::uint8_t* line = rows.data() + row * (1 + 4 * size);
            // Filter 0 means the row holds plain pixel values; another filter would have to be
            // undone before comparing.
            wrong += line[0] != 0;
            for (int column = 0; column < size; ++column) {
                const std::uint8_t* p = line + 1 + 4 * column;
                wrong += !(Rgba{p[0], p[1], p[2], p[3]} == pixels[row * size + column]);
            }
        }
        EXPECT_EQ(wrong, 0) << size << " px";
    }
}

// Paints the SVG's runs back into a map: it must be the icon's map, each colour in one path.
TEST(IconSvg, PathsPaintExactlyTheMap) {
    const std::string svg = icongen::SvgText();
    EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
    std::vector<std::string> painted(kIconSize, std::string(kIconSize, '.'));
    std::map<std::string, int> pathsPerFill;
    const std::regex path("<path fill=\"#([0-9A-F]{6})\" d=\"([^\"]*)\"/>");
    // A run is a rectangle one row high: M4 3h2v1h-2z starts at column 4, row 3 and covers two
    // squares. Text that does not match is skipped here, and picture squares left out that way
    // show up as unpainted at the end.
    const std::regex run("M(\\d+) (\\d+)h(\\d+)v1h-(\\d+)z");
    for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
        const std::string fill = (*p)[1];
        ++pathsPerFill[fill];
        const std::string outline = (*p)[2];
        for (std::sregex_iterator r(outline.begin(), outline.end(), run); r != end; ++r) {
            const int column = std::stoi((*r)[1]);
            const int row = std::stoi((*r)[2]);
            const int length = std::stoi((*r)[3]);
            EXPECT_EQ(std::stoi((*r)[4]), length);
            for (int i = 0; i < length; ++i) {
                // ASSERT ends the test before a run outside the map can write past painted.
                ASSERT_LT(row, kIconSize);
                ASSERT_LT(column + i, kIconSize);
                EXPECT_EQ(painted[row][column + i], '.') << "painted twice at " << row << "," << column + i;
                painted[row][column + i] = '#';
                // On the background want gives 000000, so a black run there passes the colour
                // check and is caught by the comparison at the end.
                const Rgba want = MapPixel(row, column + i);
                char hex[7];
                std::snprintf(hex, sizeof hex, "%02X%02X%02X", want.red, want.green, want.blue);
                EXPECT_EQ(fill, hex) << "at " << row << "," << column + i;
            }
        }
    }
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) {
            EXPECT_EQ(painted[row][column] == '#', MapPixel(row, column).alpha == 255) << row << "," << column;
        }
    }
    for (const auto& [fill, count] : pathsPerFill) EXPECT_EQ(count, 1) << "#" << fill;
}

}  // namespace
