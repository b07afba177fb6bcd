/*
 * Turns the pixel map into SVG text with one unit per map pixel. SvgText collects the colour keys
 * in order of first appearance, and PathOf scans the whole map once for each key.
 */
#include "tools/icongen/svg_file.h"

#include <cstdio>
#include <string_view>

#include "tools/icongen/icon_image.h"

namespace icongen {

namespace {

// One path per colour keeps neighbouring pixels of a colour seamless when a renderer scales the icon.
std::string PathOf(char key) {
    std::string outline;
    for (int row = 0; row < kIconSize; ++row) {
        const std::string_view line = kPixelMap[row];
        // The body advances the column itself, by one pixel or by a whole run.
        for (int column = 0; column < kIconSize;) {
            if (line[column] != key) {
                ++column;
                continue;
            }
            int run = 1;
            while (column + run < kIconSize && line[column + run] == key) ++run;
            char square[48];
            // The four K's at column 10 of row 0 become "M10 0h4v1h-4z", a closed rectangle one
            // unit high.
            std::snprintf(square, sizeof square, "M%d %dh%dv1h-%dz", column, row, run, run);
            outline += square;
            column += run;
        }
    }
    // Needs a key that has a colour; SvgText passes no others, as it skips the transparent one.
    const Rgb colour = *ColourOf(key);
    char fill[8];
    std::snprintf(fill, sizeof fill, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return std::string("  <path fill=\"") + fill + "\" d=\"" + outline + "\"/>\n";
}

}  // namespace

std::string SvgText() {
    std::string keys;
    for (std::string_view row : kPixelMap) {
        for (char key : row) {
            if (ColourOf(key) && keys.find(key) == std::string::npos) keys += key;
        }
    }
    const std::string side = std::to_string(kIconSize);
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
                       "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (char key : keys) text += PathOf(key);
    return text + "</svg>\n";
}

}  // namespace icongen
