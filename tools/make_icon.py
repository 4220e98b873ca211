#!/usr/bin/env python3
"""Draws the program's window icon: a heart stitched in crosses on aida fabric.

Writes resources/ChartCreator.png (64 x 64, RGBA). Run from the repository root.
"""
import struct
import zlib

SIZE = 64
CELL = 8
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


def pixel(x, y):
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return BORDER
    cx, cy = x // CELL, y // CELL
    ix, iy = x % CELL, y % CELL
    if HEART[cy][cx] == "X" and 0 < ix < CELL - 1 and 0 < iy < CELL - 1:
        if abs(ix - iy) <= 1:
            return THREAD
        if abs(ix + iy - (CELL - 1)) <= 1:
            return SHADE
    if ix == 0 and iy == 0:
        return HOLE
    return FABRIC


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open("resources/ChartCreator.png", "wb") as out:
    out.write(png)
