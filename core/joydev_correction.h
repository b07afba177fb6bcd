#pragma once

#include <array>
#include <cstdint>

#include "core/abs_axis.h"

namespace core {

// One axis's struct js_corr (linux/joystick.h): type 0 hands raw values through, type 1 is a broken line.
struct JsCorrection {
    static constexpr std::uint16_t kNone = 0;    // JS_CORR_NONE
    static constexpr std::uint16_t kBroken = 1;  // JS_CORR_BROKEN
    std::array<std::int32_t, 8> coef{};
    std::int16_t prec = 0;
    std::uint16_t type = kNone;

    friend bool operator==(const JsCorrection&, const JsCorrection&) = default;
};

// The correction joydev computes once, when the device connects, from the absinfo then (joydev_connect in
// drivers/input/joydev.c, Linux 6.1): flat becomes a dead band around the centre.
JsCorrection JoydevConnectCorrection(const AbsInfo& info);

// What a js reader gets for a raw value under a correction (joydev_correct, Linux 6.1), clamped to
// -32767..32767.
std::int32_t JoydevCorrect(const JsCorrection& correction, std::int32_t value);

// Whether a broken-line correction holds values near the centre at 0 (coef[0] < coef[1]).
bool HasDeadBand(const JsCorrection& correction);

// The correction without a dead band over minimum..maximum: type 1 with coef[0] = coef[1] = centre and
// coef[2] = coef[3] = (1 << 29) / ((maximum - minimum) / 2), so a js reader gets -32767..32767 linearly.
// With minimum == maximum (no range to scale) it is joydev's own answer for that case.
JsCorrection CorrectionWithoutDeadBand(std::int32_t minimum, std::int32_t maximum);

}  // namespace core
