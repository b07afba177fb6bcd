/*
 * Reproduces joydev's axis arithmetic in integers. JoydevConnectCorrection derives two band edges
 * and two slopes from an axis's range and flat, and JoydevCorrect applies them to raw values. The
 * slopes carry 14 fractional bits, which the shift there removes.
 */
#include "core/joydev_correction.h"

#include <algorithm>

namespace core {

namespace {

// The kernel's int arithmetic wraps (it builds with -fno-strict-overflow); so does this.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

JsCorrection JoydevConnectCorrection(const AbsInfo& info) {
    JsCorrection correction;
    // The default correction is kNone, so raw values then pass through JoydevCorrect with clamping
    // alone.
    if (info.maximum == info.minimum) return correction;
    correction.type = JsCorrection::kBroken;
    correction.prec = static_cast<std::int16_t>(info.fuzz);
    // Integer division drops the half: 0..255 has its centre at 127, and with flat 15 the band
    // edges are 112 and 142.
    const std::int32_t centre = Wrapped((static_cast<std::int64_t>(info.maximum) + info.minimum) / 2);
    correction.coef[0] = centre - info.flat;
    correction.coef[1] = centre + info.flat;
    const std::int32_t half = Wrapped((static_cast<std::int64_t>(info.maximum) - info.minimum) / 2 - 2 * info.flat);
    // Guards the division; with half at 0 both slopes stay 0 and values outside the band come out
    // as 0 too.
    if (half) {
        correction.coef[2] = (1 << 29) / half;
        correction.coef[3] = (1 << 29) / half;
    }
    return correction;
}

std::int32_t JoydevCorrect(const JsCorrection& correction, std::int32_t value) {
    switch (correction.type) {
        case JsCorrection::kNone:
            break;
        case JsCorrection::kBroken:
            // A value equal to coef[0] takes the lower branch, where the difference is 0 and so is
            // the result.
            if (value > correction.coef[0]) {
                value = value < correction.coef[1]
                            ? 0
                            : Wrapped(static_cast<std::int64_t>(correction.coef[3]) *
                                      Wrapped(static_cast<std::int64_t>(value) - correction.coef[1])) >>
                                  14;
            } else {
                value = Wrapped(static_cast<std::int64_t>(correction.coef[2]) *
                                Wrapped(static_cast<std::int64_t>(value) - correction.coef[0])) >>
                        14;
            }
            break;
        default:
            return 0;
    }
    // Rounding can overshoot: for 0..255 without flat the slope is 4227330, so 255 gives 33026 and
    // is cut to 32767.
    return std::clamp(value, -32767, 32767);
}

bool HasDeadBand(const JsCorrection& correction) {
    return correction.type == JsCorrection::kBroken && correction.coef[0] < correction.coef[1];
}

JsCorrection CorrectionWithoutDeadBand(std::int32_t minimum, std::int32_t maximum) {
    return JoydevConnectCorrection(
        {.value = 0, .minimum = minimum, .maximum = maximum, .fuzz = 0, .flat = 0, .resolution = 0});
}

}  // namespace core
