#!/usr/bin/env python3
"""The programs' icons: viragnev's, a violet flower with a name tag hung on
its stem; rendez's, the same flower beside a card of lines put in order,
short to long, so that the two tell apart at 16 pixels with extensions
hidden. Tag and card have a dark edge round a light face, and stay visible
on a white and on a dark background alike.

Drawn here as shapes on a unit square and written as a Windows .ico in the
sizes Explorer asks for (16, 32, 48 and 256 pixels). Run by the build:

    python3 windows/ikon.py viragnev|rendez OUT.ico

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
TAG_EDGE = (40, 40, 52)
TAG = (255, 224, 110)
WRITING = (40, 40, 52)
LINES = (30, 70, 170)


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


def flower(fx, fy, k, stem_end):
    """A flower head at (fx, fy), `k` times the full size, on a stem to
    `stem_end`, with a leaf: (test, colour) pairs, back to front."""
    drawn = [
        (segment(fx, fy, stem_end[0], stem_end[1], 0.075 * k), STEM),
        (ellipse(fx - 0.13 * k, fy + 0.40 * k, 0.15 * k, 0.055 * k, -0.6), LEAF),
    ]
    for edge, rx, ry, colour in ((True, 0.165, 0.115, PETAL_EDGE), (False, 0.14, 0.092, PETAL)):
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            px, py = fx + 0.17 * k * math.cos(a), fy + 0.17 * k * math.sin(a)
            drawn.append((ellipse(px, py, rx * k, ry * k, a), colour))
    drawn += [
        (ellipse(fx, fy, 0.095 * k, 0.095 * k), PETAL_EDGE),
        (ellipse(fx, fy, 0.08 * k, 0.08 * k), HEART),
    ]
    return drawn


def viragnev(size):
    """The flower, and the name tag on a string from its stem. The flower
    is drawn last, so that its petals lie over the string. At 16 pixels the
    tag hangs straight and bears one line, which stays a line there."""
    fx, fy = 0.38, 0.32
    small = size <= 16
    tag_turn = 0.0 if small else 0.28
    drawn = [
        # The tag's string, from the stem to the tag's hole.
        (segment(fx + 0.015, 0.62, 0.58, 0.60, 0.035), TAG_EDGE),
        (rounded_box(0.50, 0.50, 1.00, 0.88, 0.07, tag_turn), TAG_EDGE),
        (rounded_box(0.56, 0.56, 0.94, 0.82, 0.04, tag_turn), TAG),
    ]
    if small:
        drawn.append((segment(0.63, 0.69, 0.88, 0.69, 0.07), WRITING))
    else:
        drawn += [
            (ellipse(0.61, 0.61, 0.03, 0.03), TAG_EDGE),
            # Two lines of writing on the tag.
            (segment(0.68, 0.645, 0.89, 0.70, 0.05), WRITING),
            (segment(0.65, 0.735, 0.83, 0.78, 0.05), WRITING),
        ]
    plant = flower(fx, fy, 1.0, (fx + 0.02, 0.97))
    return plant[:2] + drawn + plant[2:]


def rendez(size):
    """A smaller flower at the top left, and below it to the right an
    upright card with three lines that grow longer downwards: a list put
    in order."""
    drawn = flower(0.27, 0.26, 0.75, (0.28, 0.62))
    drawn += [
        (rounded_box(0.36, 0.42, 1.00, 1.00, 0.08, 0.0), TAG_EDGE),
        (rounded_box(0.41, 0.47, 0.95, 0.95, 0.05, 0.0), TAG),
        (segment(0.52, 0.58, 0.64, 0.58, 0.085), LINES),
        (segment(0.52, 0.71, 0.74, 0.71, 0.085), LINES),
        (segment(0.52, 0.84, 0.84, 0.84, 0.085), LINES),
    ]
    return drawn


DRAWINGS = {"viragnev": viragnev, "rendez": rendez}


def render(size, shapes):
    """RGBA rows, top row first, each pixel the mean of a grid of samples."""
    drawn = shapes(size)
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


def icon(shapes):
    images = []
    for size in SIZES:
        rows = render(size, shapes)
        images.append((size, png(size, rows) if size >= 256 else bitmap(size, rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        edge = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in DRAWINGS:
        sys.exit("usage: ikon.py viragnev|rendez OUT.ico")
    with open(sys.argv[2], "wb") as f:
        f.write(icon(DRAWINGS[sys.argv[1]]))
