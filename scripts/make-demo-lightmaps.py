#!/usr/bin/env python3
"""Writes the demo's baked lighting sets (16 x 16 PNGs, a colour map and a direction map each).

- demo/lightmaps/: the title scene's two sets. The lodge's front wall is tinted by slot 0: the
  dark set is moonlight, even and blue; the bright set is the porch lamp's warm light, strongest
  round the door and fading up the wall.
- demo/textures/: the lodge hall's two sets (lamps out, lamps lit), a pool of light in the middle
  of each, and the flat direction map they share.

A direction map is flat: the light comes straight onto each surface. Run from anywhere:
python3 scripts/make-demo-lightmaps.py. Standard library only; the output is the same on every
run.
"""
import os
import struct
import zlib

SIZE = 16
DEMO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")


def write_png(folder, name, pixel):
    # pixel(x, y) -> (r, g, b) in 0..1, y = 0 at the top row; an RGB PNG of SIZE x SIZE.
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + bytes(int(round(255 * max(0.0, min(1.0, c))))
                                for x in range(SIZE) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    out = os.path.join(DEMO, folder)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, name), "wb") as f:
        f.write(png)


def moon(x, y):
    return (0.45, 0.5, 0.72)


def lamp(x, y):
    # The lamp hangs left of the door, low on the wall: warm near it, dimmer away from it.
    dx, dy = (x - 6.5) / SIZE, (y - 9.5) / SIZE
    k = max(0.0, 1.0 - 1.6 * (dx * dx + dy * dy) ** 0.5)
    return (0.8 + 0.6 * k, 0.62 + 0.35 * k, 0.42 + 0.1 * k)


def flat(x, y):
    # A direction map pointing straight out of the surface (0, 0, 1) in 0..1 encoding.
    return (0.5, 0.5, 1.0)


def pool(base, peak):
    # A pool of light in the middle of the map, falling off toward the edges (bytes, as baked).
    def pixel(x, y):
        d = ((x - SIZE / 2 + 0.5) ** 2 + (y - SIZE / 2 + 0.5) ** 2) ** 0.5 / (SIZE / 2)
        k = max(0.0, 1.0 - d)
        return tuple(int(min(255, b + (p - b) * k)) / 255 for b, p in zip(base, peak))
    return pixel


if __name__ == "__main__":
    write_png("lightmaps", "dark-dir.png", flat)
    write_png("lightmaps", "dark-color.png", moon)
    write_png("lightmaps", "bright-dir.png", flat)
    write_png("lightmaps", "bright-color.png", lamp)
    write_png("textures", "lightmap-hall-dark.png", pool((40, 44, 60), (70, 74, 96)))
    write_png("textures", "lightmap-hall-bright.png", pool((200, 180, 150), (255, 236, 200)))
    write_png("textures", "lightmap-flat-dir.png", lambda x, y: (128 / 255, 128 / 255, 1.0))
