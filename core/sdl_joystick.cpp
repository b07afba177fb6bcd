/*
 * Turns raw evdev axis values into the numbers a game gets from SDL, and reads the hint text that
 * can switch such behaviour. An axis is scaled from its range at opening to the signed 16-bit
 * range, either in floating point or in wrapping integer arithmetic with a dead band, and a
 * trigger value is then derived from that result. All functions are pure.
 */
#include "core/sdl_joystick.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace core {

namespace {

constexpr std::int32_t kAxisMin = -32768;  // SDL_JOYSTICK_AXIS_MIN
constexpr std::int32_t kAxisMax = 32767;   // SDL_JOYSTICK_AXIS_MAX

// The sizes are compared first, so the comparison cannot run past the end of either text.
bool IsFalse(std::string_view text) {
    constexpr std::string_view kFalse = "false";
    return text.size() == kFalse.size() && std::equal(text.begin(), text.end(), kFalse.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Keeps the low 32 bits, so an overflowing result wraps as a two's complement int: 2147483648
// becomes -2147483648.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

bool SdlHintTrue(std::optional<std::string_view> value, bool byDefault) {
    if (!value || value->empty()) return byDefault;
    // Only the first character is tested for zero, so "01" reads as false too.
    return !(value->front() == '0' || IsFalse(*value));
}

std::int32_t SdlAxisValue(const AbsInfo& atOpen, std::int32_t raw, bool useDeadzones) {
    std::int32_t value = raw;
    if (atOpen.minimum != atOpen.maximum) {
        if (useDeadzones) {
            // ConfigJoystick's coefficients, in C int as SDL computes them.
            const std::int32_t sum = Wrapped(static_cast<std::int64_t>(atOpen.maximum) + atOpen.minimum);
            const std::int32_t low =
                Wrapped(static_cast<std::int64_t>(sum) - 2 * static_cast<std::int64_t>(atOpen.flat));
            const std::int32_t high =
                Wrapped(static_cast<std::int64_t>(sum) + 2 * static_cast<std::int64_t>(atOpen.flat));
            const std::int32_t span = Wrapped(static_cast<std::int64_t>(atOpen.maximum) - atOpen.minimum -
                                              4 * static_cast<std::int64_t>(atOpen.flat));
            const std::int32_t scale = span != 0 ? (1 << 28) / span : 0;
            // Values are doubled so that the centre, half of max + min, stays a whole number. For
            // 0..255 with flat 15, low is 225, high 285 and scale 1376592: raw 130 doubles to 260
            // and gives 0, while raw 200 gives 115 * scale >> 13 = 19324.
            value = Wrapped(2 * static_cast<std::int64_t>(value));
            if (value > low) {
                if (value < high) return 0;
                value = Wrapped(static_cast<std::int64_t>(value) - high);
            } else {
                value = Wrapped(static_cast<std::int64_t>(value) - low);
            }
            value = Wrapped(static_cast<std::int64_t>(value) * scale) >> 13;
        } else {
            const float valueRange = static_cast<float>(atOpen.maximum - atOpen.minimum);
            const float outputRange = static_cast<float>(kAxisMax - kAxisMin);
            const float scale = outputRange / valueRange;
            const float scaled =
                std::floor(static_cast<float>(static_cast<std::int64_t>(raw) - atOpen.minimum) * scale +
                           static_cast<float>(kAxisMin) + 0.5f);
            // The limits are checked while the value is still a float, since converting one
            // outside the int32 range is undefined.
            if (scaled < static_cast<float>(kAxisMin)) return kAxisMin;
            if (scaled > static_cast<float>(kAxisMax)) return kAxisMax;
            value = static_cast<std::int32_t>(scaled);
        }
    }
    // The dead-band formula can overshoot: in the example above raw 255 gives 37809, which is cut
    // to 32767.
    return std::clamp(value, kAxisMin, kAxisMax);
}

std::int32_t SdlTriggerValue(std::int32_t axis) {
    // Expects an axis value already within -32768..32767. The cast drops the fraction, so a
    // centred 0 gives 16383.
    const float normalized = static_cast<float>(axis - kAxisMin) / static_cast<float>(kAxisMax - kAxisMin);
    return static_cast<std::int32_t>(normalized * static_cast<float>(kAxisMax));
}

}  // namespace core
