#!/usr/bin/env python3
"""Draws the pencil beside the name on the personal information card: 16 x 16
pixels, a blue pencil on a transparent ground, as personinfo_edit.png and
personinfo_edit@2x.png (twice as large, for screens scaled by two), with the
drawing and writer of app/resources/draw_pictures.py. Standard library only:

    python3 homepage/resources/draw_personinfo_edit.py homepage/resources/images
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import write_pictures  # noqa: E402

SIZE = 16
BLUE = (0x00, 0x94, 0xF1)


def pencil(x, y):
    # A bar from the lower left to the upper right, 3.2 pixels thick, with a
    # pointed tip at the lower left.
    u = (x - y) / 2.0 ** 0.5          # across the bar
    v = (x + (SIZE - y)) / 2.0 ** 0.5  # along the bar, from the tip
    if not 1.5 <= v <= 20.5:
        return None
    half = 1.6 if v >= 4.5 else 1.6 * (v - 1.5) / 3.0
    return BLUE if abs(u) <= half else None


def main(folder):
    write_pictures(folder, (("personinfo_edit.png", SIZE, SIZE, pencil),))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
