#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

struct Rgba {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The picture at size x size pixels, top row first. Each pixel is the area-weighted mean of the map pixels it
// covers, which is what a renderer of the scalable icon draws: sharp at multiples of 16, blended between.
std::vector<Rgba> RasterImage(int size);

}  // namespace icongen
