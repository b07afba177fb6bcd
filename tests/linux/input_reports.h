#pragma once

#include <string>

// An input report as the adapter's descriptor (kAdapterDescriptor) lays it out: five 16-bit axes,
// little-endian, then the button byte.
inline std::string InputReport(int x, int y, int z, int rx, int ry, unsigned char buttons) {
    std::string report;
    for (const int axis : {x, y, z, rx, ry}) {
        report += static_cast<char>(axis & 0xFF);
        report += static_cast<char>(axis >> 8);
    }
    return report + static_cast<char>(buttons);
}
