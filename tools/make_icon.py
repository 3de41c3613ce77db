#!/usr/bin/env python3
"""Writes Velmora's desktop icon as PNG files at the sizes desktops look for, from the one
drawing of the icon in res/icon.cpp (its palette and its rows), so the desktop entry shows
the same picture as the window, the taskbar and the About box. Each pixel is enlarged to a
square; the 16-pixel file takes every other pixel.

Usage: tools/make_icon.py [OUTPUT_FOLDER]   (default res/linux/icons; writes <n>x<n>.png)
"""
import re
import struct
import sys
import zlib
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent / "res" / "icon.cpp"
SIZES = (16, 32, 48, 64, 128, 256)


def read_icon(source):
    """The icon's width, height, palette (r, g, b) and rows from the resource source."""
    text = source.read_text(encoding="utf-8")
    # Comments may quote rows or colours; only the initialiser counts.
    text = re.sub(r"//[^\n]*", "", text)
    body = text[text.index("IconResource icon = {"):]
    width, height = (int(n) for n in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*,", body)[0])
    palette_text = re.search(r"\{\s*(0x[0-9A-Fa-f]{6}(?:\s*,\s*0x[0-9A-Fa-f]{6})*)\s*,?\s*\}", body).group(1)
    palette = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{6})", palette_text)]
    rows = re.findall(r'"([^"]*)"', body)
    if len(palette) != 16 or len(rows) != height or any(len(row) != width for row in rows):
        sys.exit(f"{source}: expected 16 colours and {height} rows of {width} pixels")
    colours = [((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) for v in palette]
    return width, height, colours, rows


def pixel(colours, digit):
    """(r, g, b, a) of one pixel; anything but a hexadecimal digit is transparent."""
    if digit in "0123456789ABCDEFabcdef":
        return (*colours[int(digit, 16)], 255)
    return (0, 0, 0, 0)


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a)."""
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def scaled(icon, size):
    width, height, colours, rows = icon
    return [[pixel(colours, rows[y * height // size][x * width // size]) for x in range(size)] for y in range(size)]


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE.parent / "linux" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    icon = read_icon(SOURCE)
    for size in SIZES:
        (folder / f"{size}x{size}.png").write_bytes(png(size, size, scaled(icon, size)))


if __name__ == "__main__":
    main()
