#!/usr/bin/env python3
"""Writes the program's icon and link pointer as 16-colour .ico/.cur files.

The icon is drawn from a few shapes at both sizes; the pointer is the pixel map below.
Run it after changing either: python3 tools/artwork/make_artwork.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "windows", "res")

# The 16 colours of the classic palette, (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREY, WHITE = 0, 8, 15
# Left to right, the fade the icon shows: magenta, red, yellow, green, cyan, blue.
FADE = [13, 9, 11, 10, 14, 12]

# The link pointer: k black, g dark grey outline, . transparent. Tip at column 10, row 6.
POINTER = """
................................
................................
................................
................................
................................
................................
..........g.....................
..........gg....................
..........gkg...................
..........gkkg..................
..........gkkkg.................
..........gkkkkg................
..........gkkkkkg...............
..........gkkkkkkg..............
..........gkkkkkkkg.............
..........gkkkkkkkkg............
..........gkkkkkkkkkg...........
..........gkkkkkkgggg...........
..........gkkkgkkg..............
..........gkkggkkkg.............
..........gkg.gkkkg.............
..........gg...gkkkg............
..........g....gkkkg............
................gkkkg...........
................gkkg............
.................gg.............
................................
................................
................................
................................
................................
................................
"""
POINTER_HOTSPOT = (10, 6)


def icon_pixels(size):
    """A rounded tile of fade bands with a white H: the colour index of every pixel, or None."""
    s = size / 32.0
    pixels = [[None] * size for _ in range(size)]
    radius = 5 * s
    for y in range(size):
        for x in range(size):
            cx = min(max(x + 0.5, radius + s), size - radius - s)
            cy = min(max(y + 0.5, radius + s), size - radius - s)
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d > radius:
                continue
            if d > radius - s:
                pixels[y][x] = BLACK
                continue
            band = int((x - s) / ((size - 2 * s) / len(FADE)))
            pixels[y][x] = FADE[min(max(band, 0), len(FADE) - 1)]
    # The letter H, white with a black edge, centred.
    def box(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                pixels[y][x] = colour
    for colour, grow in ((BLACK, 1), (WHITE, 0)):
        box(8 - grow, 7 - grow, 13 + grow, 25 + grow, colour)
        box(19 - grow, 7 - grow, 24 + grow, 25 + grow, colour)
        box(13, 14 - grow, 19, 18 + grow, colour)
    return pixels


def pointer_pixels():
    rows = [r for r in POINTER.strip("\n").split("\n")]
    assert len(rows) == 32 and all(len(r) == 32 for r in rows)
    codes = {".": None, "g": DARK_GREY, "k": BLACK}
    return [[codes[c] for c in row] for row in rows]


def dib(pixels):
    """A 4-bit BITMAPINFOHEADER image with its palette, colour bits and mask, bottom row first."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_row = (size * 4 + 31) // 32 * 4
    mask_row = (size + 31) // 32 * 4
    colours = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(colour_row)
        bits = bytearray(mask_row)
        for x, index in enumerate(row):
            value = 0 if index is None else index
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if index is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        colours += line
        mask += bits
    return header + palette + bytes(colours) + bytes(mask)


def write_resource(path, kind, images):
    """kind 1 for an icon, 2 for a cursor; images are (pixels, hotspot or None)."""
    blobs = [dib(p) for p, _ in images]
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for (pixels, hotspot), blob in zip(images, blobs):
        size = len(pixels)
        if kind == 1:
            planes, bits = 1, 4
        else:
            planes, bits = hotspot
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, planes, bits, len(blob), offset)
        offset += len(blob)
    out += b"".join(blobs)
    with open(path, "wb") as f:
        f.write(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_resource(os.path.join(OUT, "huesway.ico"), 1,
                   [(icon_pixels(32), None), (icon_pixels(48), None)])
    write_resource(os.path.join(OUT, "link.cur"), 2, [(pointer_pixels(), POINTER_HOTSPOT)])


if __name__ == "__main__":
    main()
