#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

// One absolute axis as the kernel's struct input_absinfo describes it (EVIOCGABS/EVIOCSABS).
struct AbsInfo {
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t fuzz = 0;
    std::int32_t flat = 0;
    std::int32_t resolution = 0;

    friend bool operator==(const AbsInfo&, const AbsInfo&) = default;
};

// The adapter's five axes, by their ABS codes (ABS_X .. ABS_RY in linux/input-event-codes.h).
enum class GameAxis : std::uint8_t { X = 0, Y = 1, Z = 2, Rx = 3, Ry = 4 };
inline constexpr std::array<GameAxis, 5> kGameAxes = {GameAxis::X, GameAxis::Y, GameAxis::Z, GameAxis::Rx,
                                                      GameAxis::Ry};

constexpr int AbsCode(GameAxis axis) { return static_cast<int>(axis); }
// "X", "Y", "Z", "Rx", "Ry"
std::string_view GameAxisName(GameAxis axis);

}  // namespace core
