// Writes the program's icon in the format its file name asks for:
//   icongen FILE.ico         the Windows icon, 16 x 16
//   icongen FILE.svg         the scalable icon for the desktop's icon theme
//   icongen FILE.png SIZE    the icon at SIZE x SIZE pixels
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/icongen/icon_image.h"
#include "tools/icongen/png_file.h"
#include "tools/icongen/svg_file.h"

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::vector<std::uint8_t> FileBytes(int argc, char** argv) {
    const std::string_view path = argv[1];
    if (argc == 2 && EndsWith(path, ".ico")) return icongen::IconFileBytes();
    if (argc == 2 && EndsWith(path, ".svg")) {
        const std::string text = icongen::SvgText();
        return {text.begin(), text.end()};
    }
    if (argc == 3 && EndsWith(path, ".png")) return icongen::PngFileBytes(std::stoi(argv[2]));
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const auto bytes = argc == 2 || argc == 3 ? FileBytes(argc, argv) : std::vector<std::uint8_t>{};
        if (bytes.empty()) {
            std::fprintf(stderr, "usage: icongen FILE.ico | FILE.svg | FILE.png SIZE\n");
            return 2;
        }
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "icongen: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "icongen: %s\n", error.what());
        return 1;
    }
    return 0;
}
