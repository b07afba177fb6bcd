#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

// A PNG file of the picture at size x size pixels: 8-bit RGBA, not interlaced, from RasterImage.
std::vector<std::uint8_t> PngFileBytes(int size);

}  // namespace icongen
