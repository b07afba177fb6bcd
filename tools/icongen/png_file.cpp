/*
 * Assembles a PNG in memory: the signature, then a header chunk, one image chunk and an empty end
 * chunk. HeaderData and ImageData produce the contents and PutChunk frames them. The pixels come
 * from RasterImage, whose exception for a size outside 1 to 1024 passes through to the caller.
 */
#include "tools/icongen/png_file.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

#include "tools/icongen/icon_raster.h"

namespace icongen {

namespace {

// PNG numbers go most significant byte first, the reverse of the .ico file: 16 becomes 00 00 00
// 10.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Length, type, data, and the CRC over type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC must leave the length out.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    Put32(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> HeaderData(int size) {
    std::vector<std::uint8_t> data;
    Put32(data, static_cast<std::uint32_t>(size));
    Put32(data, static_cast<std::uint32_t>(size));
    data.push_back(8);  // bits per channel
    data.push_back(6);  // RGBA
    data.push_back(0);  // deflate
    data.push_back(0);  // adaptive filtering
    data.push_back(0);  // not interlaced
    return data;
}

// Every row with filter type 0, the whole image as one zlib stream.
std::vector<std::uint8_t> ImageData(int size) {
    const std::vector<Rgba> pixels = RasterImage(size);
    std::vector<std::uint8_t> rows;
    // Each row takes one filter byte plus four per pixel: at size 16 that is 256 * 4 + 16 = 1040
    // bytes.
    rows.reserve(pixels.size() * 4 + size);
    for (int row = 0; row < size; ++row) {
        rows.push_back(0);
        for (int column = 0; column < size; ++column) {
            const Rgba& pixel = pixels[static_cast<std::size_t>(row) * size + column];
            rows.insert(rows.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        }
    }
    // compressBound gives the worst-case size. compress2 reads `length` as the buffer's capacity
    // and replaces it with the bytes written, so the resize below trims the unused tail.
    uLongf length = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(length);
    if (compress2(packed.data(), &length, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the image");
    }
    packed.resize(length);
    return packed;
}

}  // namespace

std::vector<std::uint8_t> PngFileBytes(int size) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", HeaderData(size));
    PutChunk(out, "IDAT", ImageData(size));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace icongen
