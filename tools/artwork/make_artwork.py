#!/usr/bin/env python3
"""Writes the program's icon (.ico) and link pointer (.cur).

The icon is one picture, a rounded tile of fade bands with a white H, drawn afresh for each
size from its shapes, never scaled from another size: at 32 and 48 pixels in the 16 colours of
the classic palette (the images the caption painter draws), and at 16, 20, 24, 32, 40, 48, 64
and 256 pixels in 32-bit colour with alpha, its edges anti-aliased (the 256-pixel image as PNG,
as Windows stores its large icons). The pointer is the pixel map below.
Run it after changing either: python3 tools/artwork/make_artwork.py
"""
import os
import struct
import zlib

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


# The true colours of the fade the 32-bit images show, left to right, as in FADE.
FADE_RGB = [PALETTE[i] for i in FADE]
TRUE_COLOUR_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
# Samples per pixel along each axis: the coverage that gives the edges their alpha.
SAMPLES = 4


def fade_colour(t):
    """The fade at t in 0..1, blended between its colours."""
    t = min(max(t, 0.0), 1.0) * (len(FADE_RGB) - 1)
    i = min(int(t), len(FADE_RGB) - 2)
    f = t - i
    a, b = FADE_RGB[i], FADE_RGB[i + 1]
    return tuple(a[k] + (b[k] - a[k]) * f for k in range(3))


def true_colour_pixels(size):
    """The icon's picture at size pixels: (r, g, b, a) rows, top row first.

    The shapes are those of icon_pixels, in units of size / 32, with choices made for the size:
    the tile's black edge and the letter's outline are never thinner than one pixel, and the
    letter's strokes lie on whole pixels, so that the smallest images keep them sharp.
    """
    s = size / 32.0
    edge = max(s, 1.0)
    radius = 5 * s
    lo, hi = s, size - s  # the tile's extent

    # The letter's strokes on whole pixels at every size, so that they stay sharp.
    boxes = [tuple(round(v * s) for v in box) for box in ((8, 7, 13, 25), (19, 7, 24, 25), (13, 14, 19, 18))]
    outline = round(edge)

    def h_box(x, y, grow):
        g = outline if grow else 0
        for i, (x0, y0, x1, y1) in enumerate(boxes):
            gx = g if i < 2 else 0  # the bar grows only up and down, into the strokes
            if x0 - gx <= x < x1 + gx and y0 - g <= y < y1 + g:
                return True
        return False

    def sample(x, y):
        cx = min(max(x, lo + radius), hi - radius)
        cy = min(max(y, lo + radius), hi - radius)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > radius:
            return None
        if d > radius - edge:
            return (0, 0, 0)
        if h_box(x, y, False):
            return (255, 255, 255)
        if h_box(x, y, True):
            return (0, 0, 0)
        return fade_colour((x - lo - edge) / (hi - lo - 2 * edge))

    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
        rows.append(row)
    return rows


def dib32(rows):
    """A 32-bit BITMAPINFOHEADER image, BGRA with straight alpha, then its mask, bottom row first."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = (size + 31) // 32 * 4
    colours = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (r, g, b, a) in enumerate(row):
            colours += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colours) + bytes(mask)


def png(rows):
    """An 8-bit RGBA PNG of the rows."""
    size = len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_resource(path, kind, entries):
    """kind 1 for an icon, 2 for a cursor; entries are (size, colour count, planes or hotspot x,
    bits or hotspot y, image bytes)."""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for size, colours, planes, bits, blob in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, planes, bits, len(blob), offset)
        offset += len(blob)
    out += b"".join(blob for *_, blob in entries)
    with open(path, "wb") as f:
        f.write(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    entries = [(size, 16, 1, 4, dib(icon_pixels(size))) for size in (32, 48)]
    for size in TRUE_COLOUR_SIZES:
        rows = true_colour_pixels(size)
        entries.append((size, 0, 1, 32, png(rows) if size >= 256 else dib32(rows)))
    write_resource(os.path.join(OUT, "huesway.ico"), 1, entries)
    hx, hy = POINTER_HOTSPOT
    write_resource(os.path.join(OUT, "link.cur"), 2, [(32, 16, hx, hy, dib(pointer_pixels()))])


if __name__ == "__main__":
    main()
