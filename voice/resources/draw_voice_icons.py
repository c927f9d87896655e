#!/usr/bin/env python3
"""Draws the voice widget's icons: for each look a still PNG and an animated
GIF of a sound source with two waves (19 x 19 pixels), each also as
name@2x.png and name@2x.gif, twice as large, for screens scaled by two.
Standard library only; run it again after changing a colour or a shape:

    python3 voice/resources/draw_voice_icons.py voice/resources/images
"""
import math
import struct
import sys
import zlib

SIZE = 19
SAMPLES = 4  # per pixel and axis, for smooth edges
LOOKS = {
    "voice_normal": (0x2F, 0x80, 0xED),    # blue
    "voice_delay": (0xEB, 0x57, 0x57),     # red: the task is late
    "voice_finished": (0x27, 0xAE, 0x60),  # green: the task is done
}
CENTRE = (4.0, 9.5)
WAVES = ((4.3, 6.1), (8.2, 10.0))  # inner and outer radius of each wave
HALF_ANGLE = math.radians(48)
FRAME_DELAY_CS = 30  # hundredths of a second per animation frame


def inside(x, y, parts):
    dx, dy = x - CENTRE[0], y - CENTRE[1]
    r = math.hypot(dx, dy)
    if r <= 2.1:
        return True
    if abs(math.atan2(dy, dx)) > HALF_ANGLE:
        return False
    return any(inner <= r <= outer for inner, outer in WAVES[:parts])


def coverage(parts, scale):
    """Fraction of each pixel covered by the dot and the first parts waves, at
    the given scale (scale times as many pixels each way)."""
    grid = []
    for py in range(SIZE * scale):
        row = []
        for px in range(SIZE * scale):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside((px + (sx + 0.5) / SAMPLES) / scale, (py + (sy + 0.5) / SAMPLES) / scale, parts):
                        hits += 1
            row.append(hits / (SAMPLES * SAMPLES))
        grid.append(row)
    return grid


def png(path, colour, grid):
    raw = bytearray()
    for row in grid:
        raw.append(0)  # no filter
        for c in row:
            raw += bytes(colour) + bytes([round(255 * c)])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(grid[0]), len(grid), 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


LEVELS = 15  # palette entry 0 is transparent, 1..15 the colour at rising strength


def palette(colour):
    entries = [(255, 255, 255)]
    for level in range(1, LEVELS + 1):
        a = level / LEVELS  # blended over white, the widget's usual ground
        entries.append(tuple(round(c * a + 255 * (1 - a)) for c in colour))
    return b"".join(bytes(e) for e in entries)


def indices(grid):
    out = []
    for row in grid:
        for c in row:
            out.append(0 if c < 0.2 else max(1, round(c * LEVELS)))
    return out


def lzw_literal(pixels, min_code_size):
    """LZW data that uses only literal codes, with a clear code before the
    decoder's table would outgrow the first code size."""
    clear = 1 << min_code_size
    end = clear + 1
    width = min_code_size + 1
    run = clear - 4
    codes = []
    for i, p in enumerate(pixels):
        if i % run == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    data = bytearray()
    acc = bits = 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    blocks = bytearray()
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        blocks += bytes([len(piece)]) + piece
    return bytes(blocks) + b"\x00"


def gif(path, colour, frames):
    width, height = len(frames[0][0]), len(frames[0])
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0xF3, 0, 0)  # global table of 16 entries
    out += palette(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for grid in frames:
        # Restore to the ground after each frame; entry 0 is transparent.
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", (2 << 2) | 1, FRAME_DELAY_CS, 0, 0)
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out += bytes([4]) + lzw_literal(indices(grid), 4)
    out += b"\x3B"
    with open(path, "wb") as target:
        target.write(out)


def main(folder):
    for scale, suffix in ((1, ""), (2, "@2x")):
        frames = [coverage(parts, scale) for parts in range(3)]
        for name, colour in LOOKS.items():
            png(f"{folder}/{name}{suffix}.png", colour, frames[-1])
            gif(f"{folder}/{name}{suffix}.gif", colour, frames)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
