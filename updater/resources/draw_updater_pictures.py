#!/usr/bin/env python3
"""Draws the updater's picture with the drawing and writer of
app/resources/draw_pictures.py, as icon1.png and icon1@2x.png (twice as large,
for screens scaled by two). Standard library only; run it again after
changing a colour or a shape:

    python3 updater/resources/draw_updater_pictures.py

- icon1.png (170 x 170): the updater's window icon and the picture of its
  pages, a blue tile with rounded corners and a white arrow pointing up.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import rounded_rect, write_pictures  # noqa: E402

ICON = 170
BLUE = (0x00, 0x94, 0xF1)
WHITE = (0xFF, 0xFF, 0xFF)
TILE_LEFT, TILE_SIZE = 6, 158
ARROW_TIP, HEAD_BASE, HEAD_HALF = 34.0, 82.0, 43.0
SHAFT_LEFT, SHAFT_RIGHT, SHAFT_END = 68.0, 102.0, 132.0


def up_arrow(x, y):
    """A head from the tip down to its base, as wide there as HEAD_HALF each
    side of the middle, over a shaft down to SHAFT_END."""
    if ARROW_TIP <= y <= HEAD_BASE:
        return abs(x - ICON / 2) <= (y - ARROW_TIP) * HEAD_HALF / (HEAD_BASE - ARROW_TIP)
    return HEAD_BASE <= y <= SHAFT_END and SHAFT_LEFT <= x <= SHAFT_RIGHT


def icon(x, y):
    if not rounded_rect(x - TILE_LEFT, y - TILE_LEFT, TILE_SIZE, TILE_SIZE, 36.0):
        return None
    return WHITE if up_arrow(x, y) else BLUE


def main():
    write_pictures(HERE, (("icon1.png", ICON, ICON, icon),))


if __name__ == "__main__":
    main()
