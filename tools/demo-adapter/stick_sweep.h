#pragma once

#include <cstdint>
#include <string>

// The input report the demo's adapter sends `seconds` after its start: each of the five sticks' channels
// sweeps its range slowly, at its own pace, and one button after the other is held for half a second.
// `optionBits` is the second byte of the last configuration report it received: as the real adapter does,
// it inverts and swaps the channels it reports, so that the window's bars follow the boxes.
std::string StickSweepReport(double seconds, std::uint8_t optionBits);
