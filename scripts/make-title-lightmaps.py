#!/usr/bin/env python3
"""Writes the title scene's two baked lighting sets (16 x 16 PNGs) into demo/lightmaps/.

The lodge's front wall is tinted by slot 0: the dark set is moonlight, even and blue; the bright
set is the porch lamp's warm light, strongest round the door and fading up the wall. Each set
has a direction map (flat: the light comes straight at the wall) and a colour map.
Run from anywhere: python3 scripts/make-title-lightmaps.py. Standard library only; the output is
the same on every run.
"""
import os
import struct
import zlib

SIZE = 16
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "lightmaps")


def write_png(name, pixel):
    # pixel(x, y) -> (r, g, b) in 0..1, y = 0 at the top row.
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + bytes(int(round(255 * max(0.0, min(1.0, c))))
                                for x in range(SIZE) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "wb") as f:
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


if __name__ == "__main__":
    write_png("dark-dir.png", flat)
    write_png("dark-color.png", moon)
    write_png("bright-dir.png", flat)
    write_png("bright-color.png", lamp)
