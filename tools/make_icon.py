#!/usr/bin/env python3
"""Draws the program's icon: a heart stitched in crosses on aida fabric.

Writes resources/ChartCreator.png (64 x 64, RGBA; the window icon) and, for
the desktop's icon theme, resources/icons/ChartCreator-<size>.png at 16, 24,
32, 48, 64, 128 and 256 pixels and resources/icons/ChartCreator.svg.
Run from the repository root.
"""
import os
import struct
import zlib

HEART = [
    "........",
    ".XX..XX.",
    "XXXXXXXX",
    "XXXXXXXX",
    ".XXXXXX.",
    "..XXXX..",
    "...XX...",
    "........",
]
FABRIC = (246, 240, 222, 255)
HOLE = (200, 190, 165, 255)
THREAD = (190, 30, 45, 255)
SHADE = (120, 15, 30, 255)
BORDER = (90, 80, 60, 255)
SIZES = (16, 24, 32, 48, 64, 128, 256)


def pixel(size, x, y):
    """The colour at (x, y) of the icon drawn at `size` pixels."""
    cell = size / 8
    border = max(1, size // 64)
    if min(x, y) < border or max(x, y) >= size - border:
        return BORDER
    cx, cy = int(x // cell), int(y // cell)
    ix, iy = x - int(cx * cell), y - int(cy * cell)
    if HEART[cy][cx] == "X":
        if cell < 6:
            # Too small for a cross: the stitch fills its cell.
            return THREAD
        width = max(1, int(cell) // 8)
        last = int(cell) - 1
        if 0 < ix < last and 0 < iy < last:
            if abs(ix - iy) <= width:
                return THREAD
            if abs(ix + iy - last) <= width:
                return SHADE
    hole = max(1, int(cell) // 8)
    if ix < hole and iy < hole and cell >= 6:
        return HOLE
    return FABRIC


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(size, x, y)) for x in range(size)) for y in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def svg():
    """The same drawing on a 64-unit square: fabric, holes, crosses, border."""
    def rgb(c):
        return "#%02x%02x%02x" % c[:3]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
             f'<rect width="64" height="64" fill="{rgb(FABRIC)}"/>']
    for cy, row in enumerate(HEART):
        for cx, mark in enumerate(row):
            x, y = cx * 8, cy * 8
            parts.append(f'<rect x="{x}" y="{y}" width="1" height="1" fill="{rgb(HOLE)}"/>')
            if mark == "X":
                parts.append(f'<path d="M{x + 1.5} {y + 1.5}L{x + 6.5} {y + 6.5}" stroke="{rgb(THREAD)}" '
                             'stroke-width="2.2" stroke-linecap="round"/>')
                parts.append(f'<path d="M{x + 6.5} {y + 1.5}L{x + 1.5} {y + 6.5}" stroke="{rgb(SHADE)}" '
                             'stroke-width="2.2" stroke-linecap="round"/>')
    parts.append(f'<rect x="0.5" y="0.5" width="63" height="63" fill="none" stroke="{rgb(BORDER)}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


with open("resources/ChartCreator.png", "wb") as out:
    out.write(png(64))
os.makedirs("resources/icons", exist_ok=True)
for size in SIZES:
    with open(f"resources/icons/ChartCreator-{size}.png", "wb") as out:
        out.write(png(size))
with open("resources/icons/ChartCreator.svg", "w") as out:
    out.write(svg())
