#!/usr/bin/env python3
"""Draws the mask of the avatar on the personal information card: a black
disc on white, 166 x 166 pixels (the card scales it to its avatar). Black is
what stays visible. Standard library only:

    python3 homepage/resources/draw_personinfo_mask.py homepage/resources/images
"""
import os
import struct
import sys
import zlib

SIZE = 166


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)  # 8-bit grey
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(folder):
    centre = (SIZE - 1) / 2.0
    radius = SIZE / 2.0
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            inside = (x - centre) ** 2 + (y - centre) ** 2 <= radius * radius
            row.append(0 if inside else 255)
        rows.append(row)
    with open(os.path.join(folder, "personinfo_mask.png"), "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
