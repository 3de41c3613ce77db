#!/usr/bin/env python3
"""Draws Velmora's desktop icon: a 32 x 32 picture in the 16 colours of the Windows palette,
a monitor whose screen shows a tiled wallpaper, and writes it as PNG at
the sizes desktops look for (each pixel enlarged to a square, 16 taking every other pixel).

Usage: tools/make_icon.py OUTPUT_FOLDER   (writes OUTPUT_FOLDER/<n>x<n>.png)
"""
import struct
import sys
import zlib
from pathlib import Path

# The 16 colours of the Windows palette, by the letters the drawing uses.
PALETTE = {
    ".": None,              # transparent
    "k": (0, 0, 0),
    "r": (128, 0, 0),
    "g": (0, 128, 0),
    "y": (128, 128, 0),
    "b": (0, 0, 128),
    "m": (128, 0, 128),
    "c": (0, 128, 128),
    "s": (192, 192, 192),
    "d": (128, 128, 128),
    "R": (255, 0, 0),
    "G": (0, 255, 0),
    "Y": (255, 255, 0),
    "B": (0, 0, 255),
    "M": (255, 0, 255),
    "C": (0, 255, 255),
    "w": (255, 255, 255),
}

def drawing():
    """The 32 x 32 picture as rows of palette letters."""
    grid = [["." for _ in range(32)] for _ in range(32)]

    def fill(left, top, right, bottom, letter):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                grid[y][x] = letter

    # The monitor: black outline, light face lit from the top-left, shadow at the bottom-right.
    fill(1, 1, 30, 23, "k")
    fill(2, 2, 29, 22, "s")
    fill(2, 2, 29, 2, "w")
    fill(2, 2, 2, 22, "w")
    fill(3, 22, 29, 22, "d")
    fill(29, 3, 29, 22, "d")
    # The screen, tiled with a small wallpaper: sky, sun and hill, four tiles of 12 x 8.
    fill(4, 4, 27, 19, "k")
    for top in (5, 12):
        for left in (5, 16):
            fill(left, top, left + 10, top + 6, "C")
            fill(left + 1, top + 1, left + 2, top + 2, "Y")
            fill(left, top + 5, left + 10, top + 6, "G")
            fill(left + 4, top + 4, left + 10, top + 4, "G")
            fill(left, top + 6, left + 10, top + 6, "g")
    # The power light and the stand.
    fill(25, 21, 26, 21, "G")
    fill(12, 24, 19, 26, "k")
    fill(13, 24, 18, 25, "d")
    fill(8, 27, 23, 30, "k")
    fill(9, 28, 22, 28, "w")
    fill(9, 29, 22, 29, "d")
    return ["".join(row) for row in grid]


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a)."""
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def scaled(size):
    picture = drawing()
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = PALETTE[picture[y * 32 // size][x * 32 // size]]
            row.append((0, 0, 0, 0) if colour is None else (*colour, 255))
        out.append(row)
    return out


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for size in (16, 32, 48, 64, 128, 256):
        (folder / f"{size}x{size}.png").write_bytes(png(size, size, scaled(size)))


if __name__ == "__main__":
    main()
