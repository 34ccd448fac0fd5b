"""Draws the page's app icons from the game's own pictures: Brek facing the player on a grass
cell, the 16x16 pictures enlarged with sharp pixels, as RGBA PNGs of the sizes given.

    make_icons.py DATA_DIR OUT_DIR SIZE...

The pictures are read as the game reads them: a 7-byte header, then the picture's width in bits
and its height (16-bit words), then one palette index a pixel; the palette's 256 entries follow
the 7-byte header of nmedia.pal, 6 bits a component."""

import os
import struct
import sys
import zlib

HEADER = 7


def picture(path):
    with open(path, "rb") as f:
        data = f.read()
    width_bits, height = struct.unpack("<HH", data[HEADER:HEADER + 4])
    width = width_bits // 8
    pixels = data[HEADER + 4:HEADER + 4 + width * height]
    if width != 16 or height != 16 or len(pixels) != 256:
        sys.exit("make_icons.py: %s is not a 16x16 picture" % path)
    return pixels


def palette(path):
    with open(path, "rb") as f:
        data = f.read()[HEADER:HEADER + 768]
    if len(data) != 768:
        sys.exit("make_icons.py: %s holds no whole palette" % path)
    return [tuple(c << 2 | c >> 4 for c in data[i:i + 3]) for i in range(0, 768, 3)]


def png(width, height, rgba):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    stride = width * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                                           0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    data_dir, out_dir, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    colours = palette(os.path.join(data_dir, "nmedia.pal"))
    grass = picture(os.path.join(data_dir, "tiles", "grass1.mdt"))
    hero = picture(os.path.join(data_dir, "tiles", "yf1.mdt"))
    # Colour 0 of the hero's picture is where the grass shows through.
    cell = [colours[h if h else g] for g, h in zip(grass, hero)]
    os.makedirs(out_dir, exist_ok=True)
    for size in sizes:
        rgba = bytearray()
        for y in range(size):
            row = cell[(y * 16 // size) * 16:(y * 16 // size) * 16 + 16]
            for x in range(size):
                rgba += bytes(row[x * 16 // size]) + b"\xff"
        with open(os.path.join(out_dir, "icon-%d.png" % size), "wb") as f:
            f.write(png(size, size, bytes(rgba)))


main()
