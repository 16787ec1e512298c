#!/usr/bin/env python3
"""Writes the demo's surface textures as PNG files into demo/textures/.

The demo has no artist, so its surfaces are painted here from seeded noise: plaster, wood
planks, stone blocks, floor tiles, grass, brushed metal, a crate's boards, a door's panels and a
sky panorama with clouds. Every texture tiles (its right edge meets its left, its top its
bottom), and a run always writes the same bytes. Only the Python standard library is used. Run
it again after changing it and commit its outputs:

    python3 scripts/make_demo_textures.py

Material files in demo/materials/ use them (docs/rendering.md: "tiling" and "worldTiling").
"""

import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "demo", "textures")
SIZE = 256


def png(width, height, pixels):
    """An RGBA PNG from rows of (r, g, b) or (r, g, b, a) tuples of 0..1 floats."""
    def byte(c):
        return max(0, min(255, int(round(c * 255))))
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes((byte(p[0]), byte(p[1]), byte(p[2]), byte(p[3]) if len(p) > 3 else 255))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class Noise:
    """Value noise on a lattice that wraps every `period` cells, so that it tiles."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.cells = [[rng.random() for _ in range(period)] for _ in range(period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        c = self.cells
        a, b = c[y0 % p][x0 % p], c[y0 % p][(x0 + 1) % p]
        d, e = c[(y0 + 1) % p][x0 % p], c[(y0 + 1) % p][(x0 + 1) % p]
        return (a + (b - a) * fx) * (1 - fy) + (d + (e - d) * fx) * fy


def fbm(seed, base, octaves):
    """Sums octaves of tiling noise; u, v in 0..1 over the texture; result about 0..1."""
    layers = [Noise(seed * 31 + i, base << i) for i in range(octaves)]
    def f(u, v):
        total, weight, amp = 0.0, 0.0, 1.0
        for n in layers:
            total += n.at(u * n.period, v * n.period) * amp
            weight += amp
            amp *= 0.5
        return total / weight
    return f


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scale(c, s):
    return tuple(x * s for x in c)


def paint(shader, width=SIZE, height=SIZE):
    return [[shader(x / width, y / height) for x in range(width)] for y in range(height)]


def plaster():
    n = fbm(1, 4, 5)
    fine = fbm(2, 32, 2)
    def shade(u, v):
        t = n(u, v)
        return scale(mix((0.80, 0.77, 0.71), (0.93, 0.91, 0.86), t), 0.92 + 0.08 * fine(u, v))
    return paint(shade)


def wood(seed=3, boards=4, light=(0.62, 0.43, 0.25), dark=(0.42, 0.27, 0.14)):
    """Boards across v (one every 1/boards), grain running along u."""
    grain = fbm(seed, 4, 4)
    streak = Noise(seed + 7, 16)
    rng = random.Random(seed)
    tints = [0.85 + 0.3 * rng.random() for _ in range(boards)]
    offsets = [rng.random() for _ in range(boards)]
    def shade(u, v):
        b = int(v * boards) % boards
        within = v * boards - math.floor(v * boards)
        uu = (u + offsets[b]) % 1.0
        # Lines along the board, bent a little by the noise, with fine streaks between them.
        g = within * 5 + grain(uu, v) * 1.6
        ring = 0.5 + 0.5 * math.sin(g * math.pi * 2)
        ring = ring * 0.8 + 0.2 * streak.at(uu * 16, within * 8 + b * 3)
        c = scale(mix(dark, light, 0.35 + 0.65 * ring), tints[b])
        if within < 0.04 or within > 0.96:  # the gap between two boards
            c = scale(c, 0.45)
        return c
    return paint(shade)


def stone():
    """Blocks in running bond, 4 rows of 2, each with its own tint, mortar between."""
    n = fbm(4, 8, 5)
    rng = random.Random(4)
    tints = [[0.8 + 0.35 * rng.random() for _ in range(2)] for _ in range(4)]
    def shade(u, v):
        row = int(v * 4) % 4
        uu = (u + (0.25 if row % 2 else 0.0)) % 1.0
        col = int(uu * 2) % 2
        fu, fv = uu * 2 - math.floor(uu * 2), v * 4 - math.floor(v * 4)
        edge = min(fu, 1 - fu, (fv * 0.5), (1 - fv) * 0.5)
        t = n(u, v)
        c = scale(mix((0.42, 0.41, 0.39), (0.66, 0.64, 0.60), t), tints[row][col])
        if edge < 0.025:
            c = (0.30, 0.29, 0.27)
        elif edge < 0.05:  # the worn edge of a block
            c = scale(c, 0.8 + 4 * (edge - 0.025))
        return c
    return paint(shade)


def tiles():
    """Four by four tiles in two tones with grout lines."""
    n = fbm(5, 8, 3)
    def shade(u, v):
        i, j = int(u * 4), int(v * 4)
        fu, fv = u * 4 - i, v * 4 - j
        base = (0.78, 0.74, 0.66) if (i + j) % 2 == 0 else (0.55, 0.36, 0.28)
        c = scale(base, 0.92 + 0.12 * n(u, v))
        if min(fu, 1 - fu, fv, 1 - fv) < 0.03:
            c = (0.36, 0.34, 0.31)
        return c
    return paint(shade)


def grass():
    n = fbm(6, 4, 4)
    blades = Noise(7, 64)
    def shade(u, v):
        t = n(u, v)
        b = blades.at(u * 64, v * 16)
        c = mix((0.20, 0.33, 0.12), (0.42, 0.58, 0.22), t * 0.7 + b * 0.3)
        return c
    return paint(shade)


def metal():
    """Brushed steel with a rivet near each corner."""
    brush = Noise(8, 128)
    n = fbm(9, 4, 3)
    def shade(u, v):
        s = brush.at(u * 2, v * 128) * 0.5 + brush.at(u * 4 + 7, v * 128) * 0.5
        c = scale((0.62, 0.64, 0.67), 0.85 + 0.2 * s + 0.05 * n(u, v))
        for cu in (0.08, 0.92):
            for cv in (0.08, 0.92):
                d = math.hypot(u - cu, v - cv)
                if d < 0.025:
                    c = scale((0.70, 0.72, 0.75), 1.1 - d * 12)
        return c
    return paint(shade)


def crate():
    """A crate's face: a frame of dark boards, light boards inside and a diagonal brace."""
    boards = wood(10, 5, (0.72, 0.55, 0.33), (0.52, 0.37, 0.20))
    def shade(x, y):
        u, v = x / SIZE, y / SIZE
        c = boards[y][x]
        frame = min(u, 1 - u, v, 1 - v) < 0.1
        brace = abs(u - v) < 0.07
        if frame or brace:
            c = scale(c, 0.72)
        if min(u, 1 - u, v, 1 - v) < 0.012 or abs(min(u, 1 - u, v, 1 - v) - 0.1) < 0.006:
            c = scale(c, 0.5)
        return c
    return [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]


def door():
    """A door's face: vertical boards with two sunk panels."""
    boards = wood(11, 6, (0.55, 0.34, 0.19), (0.36, 0.21, 0.11))
    def shade(x, y):
        u, v = x / SIZE, y / SIZE
        c = boards[x][y]  # boards run up the door
        for top, bottom in ((0.08, 0.45), (0.55, 0.92)):
            inside = 0.15 < u < 0.85 and top < v < bottom
            rim = (0.13 < u < 0.87 and top - 0.02 < v < bottom + 0.02) and not inside
            if rim:
                c = scale(c, 0.65)
            elif inside:
                c = scale(c, 0.9)
        return c
    return [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]


def sky():
    """A panorama (512 x 256): all the way round left to right, zenith at the top row."""
    clouds = fbm(12, 4, 5)
    width, height = 512, 256
    def shade(u, v):
        up = 1 - 2 * v  # 1 at the top row, -1 at the bottom
        if up < 0:
            return mix((0.74, 0.78, 0.82), (0.36, 0.34, 0.31), min(1.0, (-up) ** 0.4))
        base = mix((0.76, 0.83, 0.90), (0.26, 0.45, 0.77), up ** 0.6)
        c = clouds(u, v * 2 % 1.0)
        cover = max(0.0, min(1.0, (c - 0.5) * 4)) * min(1.0, up * 6)
        return mix(base, (0.96, 0.96, 0.97), cover * 0.85)
    return [[shade(x / width, y / height) for x in range(width)] for y in range(height)]


TEXTURES = [("Plaster", plaster), ("Wood", wood), ("Stone", stone), ("Tiles", tiles),
            ("Grass", grass), ("Metal", metal), ("Crate", crate), ("Door", door), ("Sky", sky)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in TEXTURES:
        pixels = build()
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(png(len(pixels[0]), len(pixels), pixels))
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


if __name__ == "__main__":
    main()
