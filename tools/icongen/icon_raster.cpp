/*
 * Scales the 16 x 16 map to a requested size by area averaging. RasterImage visits the output
 * pixels row by row, PixelAt gathers the map pixels lying under one of them, and Overlap measures
 * the shared length along one axis in whole numbers.
 */
#include "tools/icongen/icon_raster.h"

#include <algorithm>
#include <stdexcept>

#include "tools/icongen/icon_image.h"

namespace icongen {

namespace {

// Lengths are counted in 1/(16 * size) of the picture's side: a map pixel is `size` long, an output pixel 16.
int Overlap(int mapIndex, int outputIndex, int size) {
    // At size 24, output pixel 1 spans 16 to 32 and map pixel 0 spans 0 to 24, so they share 8.
    const int begin = std::max(mapIndex * size, outputIndex * kIconSize);
    const int end = std::min((mapIndex + 1) * size, (outputIndex + 1) * kIconSize);
    return std::max(0, end - begin);
}

Rgba PixelAt(int row, int column, int size) {
    long covered = 0;
    long red = 0;
    long green = 0;
    long blue = 0;
    for (int mapRow = 0; mapRow < kIconSize; ++mapRow) {
        const int height = Overlap(mapRow, row, size);
        if (height == 0) continue;
        for (int mapColumn = 0; mapColumn < kIconSize; ++mapColumn) {
            const int weight = height * Overlap(mapColumn, column, size);
            const auto colour = ColourOf(kPixelMap[mapRow][mapColumn]);
            // Transparent map pixels add no colour, so an edge pixel keeps its full hue and only
            // its alpha drops.
            if (weight == 0 || !colour) continue;
            covered += weight;
            red += weight * colour->red;
            green += weight * colour->green;
            blue += weight * colour->blue;
        }
    }
    if (covered == 0) return Rgba{0, 0, 0, 0};
    // The weights under one output pixel total 256, so 128 covered gives alpha (255 * 128 + 128) /
    // 256 = 128.
    const long area = kIconSize * kIconSize;
    const auto mean = [covered](long sum) { return static_cast<std::uint8_t>((sum + covered / 2) / covered); };
    return Rgba{mean(red), mean(green), mean(blue), static_cast<std::uint8_t>((255 * covered + area / 2) / area)};
}

}  // namespace

std::vector<Rgba> RasterImage(int size) {
    if (size < 1 || size > 1024) {
        throw std::invalid_argument("icon size must be 1 to 1024 pixels");
    }
    std::vector<Rgba> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            pixels.push_back(PixelAt(row, column, size));
        }
    }
    return pixels;
}

}  // namespace icongen
