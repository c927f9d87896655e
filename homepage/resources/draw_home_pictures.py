#!/usr/bin/env python3
"""Draws the home page's pictures with the drawing and writer of
app/resources/draw_pictures.py, each as name.png and name@2x.png (twice as
large, for screens scaled by two). Standard library only:

    python3 homepage/resources/draw_home_pictures.py homepage/resources/images/home

- create_project.png (240 x 150): the tile that creates a project, a light
  rounded card with a blue plus in its middle;
- project_type.png, project_address.png, project_members.png (16 x 16): the
  icons of a tile's rows, a small building, a map pin and a person;
- project_join.png (16 x 16): the icons' look on a recommended tile once
  joined, a blue tick.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import BLUE, rounded_rect, write_pictures  # noqa: E402

GREY = (0x8A, 0x97, 0xA6)
CARD = (0xF4, 0xF7, 0xFB)
CARD_W, CARD_H = 240, 150


def create_project(x, y):
    if not rounded_rect(x, y, CARD_W, CARD_H, 8.0):
        return None
    cx, cy = CARD_W / 2, CARD_H / 2
    if (abs(x - cx) <= 3 and abs(y - cy) <= 22) or (abs(y - cy) <= 3 and abs(x - cx) <= 22):
        return BLUE
    return CARD


def project_type(x, y):
    # A block with two rows of windows left open.
    if not (3 <= x <= 13 and 2 <= y <= 14):
        return None
    for top in (4, 8):
        for left in (5, 9):
            if left <= x <= left + 2 and top <= y <= top + 2:
                return None
    return GREY


def project_address(x, y):
    # A round head with a hole, narrowing to a point at the bottom.
    dx, dy = x - 8, y - 6
    if dx * dx + dy * dy <= 4:
        return None
    if dx * dx + dy * dy <= 25:
        return GREY
    if 6 <= y <= 15 and abs(dx) <= (15 - y) * 0.55:
        return GREY
    return None


def project_members(x, y):
    dx = x - 8
    if dx * dx + (y - 5) ** 2 <= 9:
        return GREY
    if 9 <= y <= 15 and dx * dx + (y - 15) ** 2 <= 36:
        return GREY
    return None


def project_join(x, y):
    # A tick from (3, 8) down to (7, 12) and up to (13, 4), 2 pixels thick.
    if 3 <= x <= 7 and abs((y - 8) - (x - 3)) <= 1.5:
        return BLUE
    if 7 <= x <= 13 and abs((y - 12) + (x - 7) * (8.0 / 6.0)) <= 1.5:
        return BLUE
    return None


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_pictures(folder, (("create_project.png", CARD_W, CARD_H, create_project),
                            ("project_type.png", 16, 16, project_type),
                            ("project_address.png", 16, 16, project_address),
                            ("project_members.png", 16, 16, project_members),
                            ("project_join.png", 16, 16, project_join)))


if __name__ == "__main__":
    main()
