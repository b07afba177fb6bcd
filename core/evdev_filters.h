#pragma once

#include <cstdint>

namespace core {

// What hid-input gives every axis of a joystick or game pad collection (hidinput_configure_usage in
// drivers/hid/hid-input.c, Linux 6.1 as Debian 12 ships): fuzz = range >> 8, flat = range >> 4.
struct AxisFilters {
    std::int32_t fuzz = 0;
    std::int32_t flat = 0;
};
AxisFilters HidInputFilters(std::int32_t minimum, std::int32_t maximum);

// The input core's smoothing of one new value against the last one passed on (input_defuzz_abs_event in
// drivers/input/input.c, Linux 6.1): within fuzz/2 the old value stays, within fuzz it moves a quarter of the
// way, within 2*fuzz half of it; beyond, or with no fuzz, the new value passes.
std::int32_t Defuzz(std::int32_t old, std::int32_t value, std::int32_t fuzz);

}  // namespace core
