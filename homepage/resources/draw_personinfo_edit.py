#!/usr/bin/env python3
"""Draws the pencil beside the name on the personal information card: 16 x 16
pixels, a blue pencil on a transparent ground. Standard library only:

    python3 homepage/resources/draw_personinfo_edit.py homepage/resources/images
"""
import os
import struct
import sys
import zlib

SIZE = 16
SAMPLES = 4
BLUE = (0x00, 0x94, 0xF1)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def in_pencil(x, y):
    # A bar from the lower left to the upper right, 3.2 pixels thick, with a
    # pointed tip at the lower left.
    u = (x - y) / 2.0 ** 0.5          # across the bar
    v = (x + (SIZE - y)) / 2.0 ** 0.5  # along the bar, from the tip
    if not 1.5 <= v <= 20.5:
        return False
    half = 1.6 if v >= 4.5 else 1.6 * (v - 1.5) / 3.0
    return abs(u) <= half


def main(folder):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = sum(
                in_pencil(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                for i in range(SAMPLES)
                for j in range(SAMPLES)
            )
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row.extend(BLUE + (alpha,))
        rows.append(row)
    with open(os.path.join(folder, "personinfo_edit.png"), "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
