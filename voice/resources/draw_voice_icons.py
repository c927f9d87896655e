#!/usr/bin/env python3
"""Draws the voice widget's icons: for each look a still PNG and an animated
GIF of a sound source with two waves (19 x 19 pixels), each also as
name@2x.png and name@2x.gif, twice as large, for screens scaled by two.
Written with the PNG and GIF writers of app/resources/draw_pictures.py.
Standard library only; run it again after changing a colour or a shape:

    python3 voice/resources/draw_voice_icons.py voice/resources/images
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import gif, png  # noqa: E402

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


LEVELS = 15  # palette entry 0 is transparent, 1..15 the colour at rising strength


def palette(colour):
    entries = [(255, 255, 255)]
    for level in range(1, LEVELS + 1):
        a = level / LEVELS  # blended over white, the widget's usual ground
        entries.append(tuple(round(c * a + 255 * (1 - a)) for c in colour))
    return entries


def indices(grid):
    return [[0 if c < 0.2 else max(1, round(c * LEVELS)) for c in row] for row in grid]


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main(folder):
    for scale, suffix in ((1, ""), (2, "@2x")):
        frames = [coverage(parts, scale) for parts in range(3)]
        for name, colour in LOOKS.items():
            write(f"{folder}/{name}{suffix}.png", png([[colour + (round(255 * c),) for c in row] for row in frames[-1]]))
            # Entry 0 is see-through: each frame shows over the ground anew.
            write(f"{folder}/{name}{suffix}.gif",
                  gif([indices(grid) for grid in frames], palette(colour), FRAME_DELAY_CS, transparent=0, plain=True))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
