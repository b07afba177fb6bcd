/*
 * Computes fuzz and flat from an axis range and smooths a new value against the previous one.
 */
#include "core/evdev_filters.h"

namespace core {

AxisFilters HidInputFilters(std::int32_t minimum, std::int32_t maximum) {
    // Subtracted in 64 bits to avoid overflow; 0 to 255 gives fuzz 0 and flat 15.
    const std::int64_t range = static_cast<std::int64_t>(maximum) - minimum;
    return {.fuzz = static_cast<std::int32_t>(range >> 8), .flat = static_cast<std::int32_t>(range >> 4)};
}

std::int32_t Defuzz(std::int32_t old, std::int32_t value, std::int32_t fuzz) {
    // The bands are tried from narrowest to widest. With old 100 and fuzz 8, 103 stays 100 and 106
    // gives 101.
    if (fuzz) {
        if (value > old - fuzz / 2 && value < old + fuzz / 2) return old;
        if (value > old - fuzz && value < old + fuzz) return (old * 3 + value) / 4;
        if (value > old - fuzz * 2 && value < old + fuzz * 2) return (old + value) / 2;
    }
    return value;
}

}  // namespace core
