#!/usr/bin/env python3
"""The programs' icon: a violet flower with a name tag hung on its stem.

Drawn here as shapes on a unit square and written as a Windows .ico in the
sizes Explorer asks for (16, 32, 48 and 256 pixels). Run by the build:

    python3 windows/ikon.py OUT.ico

The same script gives the same bytes on every run: no dates, no randomness.
The small sizes are 32-bit bitmaps, which every Windows shows; the 256-pixel
one is a PNG, as Windows Vista and later keep their large icons.
"""

import math
import struct
import sys
import zlib

SIZES = (16, 32, 48, 256)

# Colours, as (red, green, blue).
PETAL_EDGE = (110, 36, 120)
PETAL = (176, 82, 190)
HEART = (250, 200, 40)
STEM = (46, 128, 52)
LEAF = (70, 160, 70)
TAG_EDGE = (70, 70, 80)
TAG = (255, 250, 235)
WRITING = (90, 90, 110)

FLOWER = (0.40, 0.34)  # centre of the flower head


def ellipse(cx, cy, rx, ry, turn=0.0):
    """Whether a point lies in an ellipse turned by `turn` radians."""
    c, s = math.cos(turn), math.sin(turn)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

    return inside


def segment(x0, y0, x1, y1, width):
    """Whether a point lies within `width`/2 of a line segment."""
    lx, ly = x1 - x0, y1 - y0
    length2 = lx * lx + ly * ly

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * lx + (y - y0) * ly) / length2))
        dx, dy = x - (x0 + t * lx), y - (y0 + t * ly)
        return dx * dx + dy * dy <= (width / 2) ** 2

    return inside


def rounded_box(x0, y0, x1, y1, r, turn):
    """Whether a point lies in a box with rounded corners, turned about its centre."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    c, s = math.cos(turn), math.sin(turn)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = abs(dx * c + dy * s), abs(-dx * s + dy * c)
        qx, qy = max(u - hx, 0.0), max(v - hy, 0.0)
        return qx * qx + qy * qy <= r * r

    return inside


def shapes():
    """The drawing, back to front: (test, colour) pairs."""
    fx, fy = FLOWER
    drawn = [
        (segment(fx, fy, fx + 0.02, 0.97, 0.075), STEM),
        (ellipse(fx - 0.13, 0.74, 0.15, 0.055, -0.6), LEAF),
        # The tag's string, from the stem to the tag's hole.
        (segment(fx + 0.015, 0.66, 0.62, 0.62, 0.025), TAG_EDGE),
    ]
    tag_turn = 0.28
    drawn += [
        (rounded_box(0.56, 0.56, 0.98, 0.84, 0.06, tag_turn), TAG_EDGE),
        (rounded_box(0.58, 0.58, 0.96, 0.82, 0.045, tag_turn), TAG),
        (ellipse(0.63, 0.63, 0.025, 0.025), TAG_EDGE),
        # Two lines of writing on the tag.
        (segment(0.70, 0.66, 0.89, 0.715, 0.04), WRITING),
        (segment(0.67, 0.735, 0.83, 0.78, 0.04), WRITING),
    ]
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        px, py = fx + 0.17 * math.cos(a), fy + 0.17 * math.sin(a)
        drawn.append((ellipse(px, py, 0.165, 0.115, a), PETAL_EDGE))
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        px, py = fx + 0.17 * math.cos(a), fy + 0.17 * math.sin(a)
        drawn.append((ellipse(px, py, 0.14, 0.092, a), PETAL))
    drawn += [
        (ellipse(fx, fy, 0.095, 0.095), PETAL_EDGE),
        (ellipse(fx, fy, 0.08, 0.08), HEART),
    ]
    return drawn


def render(size):
    """RGBA rows, top row first, each pixel the mean of a grid of samples."""
    drawn = shapes()
    grid = 4 if size <= 48 else 3
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(grid):
                for sx in range(grid):
                    x = (px + (sx + 0.5) / grid) / size
                    y = (py + (sy + 0.5) / grid) / size
                    colour = None
                    for inside, c in drawn:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = grid * grid
            if a == 0:
                row += bytes(4)
            else:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def bitmap(size, rows):
    """A 32-bit DIB as an icon holds it: rows bottom up, in BGRA, then the
    1-bit mask of the transparent pixels."""
    pixels = bytearray()
    mask = bytearray()
    mask_row = (size + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x in range(size):
            r, g, b, a = row[4 * x : 4 * x + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def icon():
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png(size, rows) if size >= 256 else bitmap(size, rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        edge = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: ikon.py OUT.ico")
    with open(sys.argv[1], "wb") as f:
        f.write(icon())
