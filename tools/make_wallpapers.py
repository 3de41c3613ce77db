#!/usr/bin/env python3
"""Paints the wallpapers of the users' desktop pictures (tools/desktop_pictures.sh) as
Windows bitmap files: LAKE.BMP, a lake at sunset under mountains, to be centred, and
BRICKS.BMP, a brick wall whose right edge meets its left and whose bottom meets its top, to
be tiled. Everything is drawn here from a fixed seed, so every run paints the same pictures.

Usage: tools/make_wallpapers.py OUTPUT_FOLDER
"""
import math
import random
import struct
import sys
from pathlib import Path


def bitmap_file(width, height, rows):
    """The bytes of a 24-bit Windows bitmap; rows are lists of (r, g, b), top row first."""
    stride = (width * 3 + 3) & ~3
    bits = bytearray()
    for row in reversed(rows):  # a bitmap stores its bottom row first
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        bits += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(bits), 0, 0, 14 + len(header)) + header + bits


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp(colour):
    return tuple(min(255, max(0, int(round(c)))) for c in colour)


def ridge(width, base, roughness, rng):
    """A mountain ridge: the height of each column, by midpoint displacement."""
    size = 1
    while size < width:
        size *= 2
    heights = [0.0] * (size + 1)
    heights[0], heights[size] = rng.uniform(-1, 1) * roughness, rng.uniform(-1, 1) * roughness
    step, spread = size, roughness
    while step > 1:
        half = step // 2
        for x in range(half, size, step):
            heights[x] = (heights[x - half] + heights[x + half]) / 2 + rng.uniform(-1, 1) * spread
        step, spread = half, spread * 0.55
    return [base + heights[x] for x in range(width)]


def lake_at_sunset(width=320, height=240):
    rng = random.Random(1992)
    horizon = int(height * 0.58)
    top, glow = (28, 36, 96), (250, 164, 84)
    sun_x, sun_y, sun_r = width * 0.68, horizon - 26, 17
    far = ridge(width, horizon - 38, 22, rng)
    near = ridge(width, horizon - 14, 14, rng)
    clouds = [(rng.uniform(0, width), rng.uniform(12, horizon - 60), rng.uniform(30, 70), rng.uniform(4, 8))
              for _ in range(7)]

    def sky(x, y):
        t = (y / horizon) ** 1.6
        colour = mix(top, glow, t)
        d = math.hypot(x - sun_x, y - sun_y)
        colour = mix(colour, (255, 214, 140), max(0.0, 1 - d / 90) ** 2 * 0.8)
        for cx, cy, rx, ry in clouds:
            k = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if k < 1:
                colour = mix(colour, mix((120, 90, 130), (255, 180, 150), y / horizon), (1 - k) * 0.7)
        if d < sun_r:
            colour = (255, 238, 170)
        return colour

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if y < horizon:
                colour = sky(x, y)
                if y >= far[x]:
                    colour = mix((104, 84, 128), (150, 110, 130), (y - far[x]) / 40)
                if y >= near[x]:
                    colour = mix((54, 52, 84), (40, 44, 64), (y - near[x]) / 20)
            else:
                # The water mirrors the sky, darker, broken into ripples that widen nearer.
                depth = y - horizon
                wobble = int(3 * math.sin(y * 1.7 + x * 0.05) * (depth / 40 + 0.2))
                mirrored = max(0, min(horizon - 1, horizon - depth * 2 - 1))
                colour = mix(sky(min(width - 1, max(0, x + wobble)), mirrored), (20, 30, 60), 0.35 + depth / 200)
                if (y * 7 + x // 9) % 11 == 0:
                    colour = mix(colour, (255, 220, 150), 0.3)
            row.append(colour)
        rows.append(row)

    # Pines along the shore, darkest in front.
    shore = height - 34
    for y in range(shore, height):
        for x in range(width):
            rows[y][x] = mix((34, 46, 30), (16, 22, 14), (y - shore) / 34 + 0.1 * math.sin(x * 0.3))
    for tree_x in [8, 24, 44, 58, 250, 268, 292, 310]:
        tree_height = rng.randint(70, 110)
        base = shore + rng.randint(0, 8)
        for y in range(base - tree_height, base):
            tier = (base - y) % 14
            half = (1 - (base - y) / tree_height) * 16 * (0.5 + tier / 20)
            for x in range(int(tree_x - half), int(tree_x + half) + 1):
                if 0 <= x < width and 0 <= y < height:
                    rows[y][x] = mix((18, 34, 22), (40, 60, 34), (x - tree_x + half) / (2 * half + 1) * 0.5)
    return width, height, [[clamp(c) for c in row] for row in rows]


def periodic_noise(period, cells, rng):
    """Smooth noise over a period × period square whose edges meet: values on a lattice of
    cells × cells points, wrapped, blended smoothly between them."""
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / period, y * cells / period
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a, b = lattice[iy % cells][ix % cells], lattice[iy % cells][(ix + 1) % cells]
        c, d = lattice[(iy + 1) % cells][ix % cells], lattice[(iy + 1) % cells][(ix + 1) % cells]
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty

    return at


def bricks(width=64, height=64):
    rng = random.Random(31)
    rows_of_bricks, brick_w, mortar = 4, 32, 2
    course = height // rows_of_bricks
    fine = periodic_noise(width, 16, rng)
    coarse = periodic_noise(width, 4, rng)
    shades = {}
    pixels = []
    for y in range(height):
        row = []
        band = y // course
        offset = (brick_w // 2) * (band % 2)
        for x in range(width):
            bx = (x + offset) % width
            brick = (band, bx // brick_w)
            in_mortar = y % course < mortar or bx % brick_w < mortar
            grain = fine(x, y) * 0.6 + coarse(x, y) * 0.4
            if in_mortar:
                colour = mix((150, 144, 130), (196, 190, 176), grain)
            else:
                if brick not in shades:
                    shades[brick] = rng.uniform(-1, 1)
                base = mix((150, 58, 40), (184, 86, 56), (shades[brick] + 1) / 2)
                colour = mix(base, (96, 40, 30), (1 - grain) * 0.5)
                # Light from the top left: a lit upper edge, a shaded lower one.
                if y % course == mortar:
                    colour = mix(colour, (220, 140, 110), 0.35)
                if y % course == course - 1:
                    colour = mix(colour, (70, 28, 20), 0.4)
            row.append(clamp(colour))
        pixels.append(row)
    return width, height, pixels


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, paint in (("LAKE.BMP", lake_at_sunset), ("BRICKS.BMP", bricks)):
        (folder / name).write_bytes(bitmap_file(*paint()))


if __name__ == "__main__":
    main()
