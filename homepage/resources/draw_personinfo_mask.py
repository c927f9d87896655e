#!/usr/bin/env python3
"""Draws the mask of the avatar on the personal information card: a black
disc on white, 83 x 83 pixels as the avatar is, with a rim of greys where the
disc covers a pixel in part (black is what stays visible), as
personinfo_mask.png and personinfo_mask@2x.png (twice as large, for screens
scaled by two), with the drawing and writer of app/resources/draw_pictures.py.
Standard library only:

    python3 homepage/resources/draw_personinfo_mask.py homepage/resources/images
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import write_pictures  # noqa: E402

SIZE = 83


def disc(x, y):
    centre = radius = SIZE / 2.0
    inside = (x - centre) ** 2 + (y - centre) ** 2 <= radius * radius
    return (0, 0, 0) if inside else (255, 255, 255)


def main(folder):
    write_pictures(folder, (("personinfo_mask.png", SIZE, SIZE, disc),))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
