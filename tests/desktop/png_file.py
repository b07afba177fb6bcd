"""Writes StatusNotifierItem icon pixels (ARGB32, network byte order) as a PNG file."""
import struct
import zlib


def write_argb_png(path, width, height, argb):
    rows = b""
    for y in range(height):
        row = argb[y * width * 4:(y + 1) * width * 4]
        rows += b"\0" + b"".join(bytes((row[i + 1], row[i + 2], row[i + 3], row[i])) for i in range(0, len(row), 4))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                   + chunk(b"IEND", b""))
