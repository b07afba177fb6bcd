/*
 * Computes the adapter's input report for a moment of the demo: five axes swinging as sines of
 * different periods, rearranged by the option bits, then one held button. The result depends on
 * the two arguments alone and is 11 bytes long, two for each axis and one for the buttons.
 */
#include "tools/demo-adapter/stick_sweep.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int kAxisMaximum = 1023;  // the adapter's logical range, 0 to 1023
constexpr std::array<double, 5> kSweepSeconds = {6.0, 7.5, 9.0, 10.5, 12.0};

enum Bit : unsigned {
    kInvertX = 0,  // X, Y, Z, Rx, Ry inverted: bits 0 to 4
    kSwap12 = 5,
    kSwap34 = 6,
    kSwapPairs = 7,
};

bool Has(std::uint8_t bits, unsigned bit) { return (bits >> bit) & 1u; }

}  // namespace

std::string StickSweepReport(double seconds, std::uint8_t optionBits) {
    std::array<int, 5> axes{};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const double phase = 2 * std::numbers::pi * seconds / kSweepSeconds[i];
        // Shifts the sine into 0 to 1023; at 0 s every axis is at 512, which is 511.5 rounded.
        axes[i] = static_cast<int>(std::lround(kAxisMaximum * (0.5 + 0.5 * std::sin(phase))));
    }
    // The pairs must go first: with kSwap12 set as well, the first axis ends up with the fourth
    // sweep; the other way round it would get the third.
    if (Has(optionBits, kSwapPairs)) {
        std::swap(axes[0], axes[2]);
        std::swap(axes[1], axes[3]);
    }
    if (Has(optionBits, kSwap12)) std::swap(axes[0], axes[1]);
    if (Has(optionBits, kSwap34)) std::swap(axes[2], axes[3]);
    std::string report;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // Inverts by place in the report, after the swaps. The low byte goes first: 1023 becomes
        // FF 03.
        const int value = Has(optionBits, kInvertX + i) ? kAxisMaximum - axes[i] : axes[i];
        report += static_cast<char>(value & 0xFF);
        report += static_cast<char>(value >> 8);
    }
    // Moves on every half second and starts over after 4 s: at 3.2 s it is 6, so the byte is 0x40.
    const int held = static_cast<int>(seconds * 2) % 8;
    return report + static_cast<char>(1u << held);
}
