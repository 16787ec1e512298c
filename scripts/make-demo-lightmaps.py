#!/usr/bin/env python3
"""Writes the lodge hall's two lightmap sets (lamps out, lamps lit) into demo/textures/.

Run from anywhere: python3 scripts/make-demo-lightmaps.py. Standard library only; the output is
the same on every run. Each set is a colour map (what the baked light tints the hall with) and a
direction map (flat: the light comes straight onto each surface).
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "textures")
SIZE = 16


def png(name, pixel):
    # An RGB PNG of SIZE x SIZE, each pixel from pixel(x, y).
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def pool(base, peak):
    # A pool of light in the middle of the map, falling off toward the edges.
    def pixel(x, y):
        d = ((x - SIZE / 2 + 0.5) ** 2 + (y - SIZE / 2 + 0.5) ** 2) ** 0.5 / (SIZE / 2)
        k = max(0.0, 1.0 - d)
        return tuple(int(min(255, b + (p - b) * k)) for b, p in zip(base, peak))
    return pixel


if __name__ == "__main__":
    png("lightmap-hall-dark.png", pool((40, 44, 60), (70, 74, 96)))
    png("lightmap-hall-bright.png", pool((200, 180, 150), (255, 236, 200)))
    png("lightmap-flat-dir.png", lambda x, y: (128, 128, 255))
