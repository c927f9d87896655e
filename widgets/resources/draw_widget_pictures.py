#!/usr/bin/env python3
"""Draws the widget library's check boxes, the buttons of the dialogs' title
bar and the arrows of the calendars and date fields with the drawing and
writer of app/resources/draw_pictures.py, each as name.png and name@2x.png
(twice as large, for screens scaled by two). Standard library only; run it
again after changing a colour or a shape:

    python3 widgets/resources/draw_widget_pictures.py

- checkbox/normal.png, hover.png, disabled.png (16 x 16): an empty box with
  rounded corners, outlined grey, blue under the pointer, pale when disabled;
- checkbox/checked.png, checked_hover.png (16 x 16): the box filled blue (a
  lighter blue under the pointer) with a white tick;
- titlebar/close.png, back.png, minimize.png (12 x 12): a cross, a chevron
  pointing left and a bar, grey; their _hover pictures red (the cross) or
  blue;
- calendar/prev.png, next.png (16 x 16): dark chevrons pointing left and
  right;
- dateDown.png, dateUp.png (12 x 8): grey triangles pointing down and up.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import write_pictures  # noqa: E402

BOX = 16
WHITE = (0xFF, 0xFF, 0xFF)
BLUE = (0x00, 0x94, 0xF1)
LIGHT_BLUE = (0x1E, 0xA4, 0xF6)
GREY = (0xC3, 0xCD, 0xD5)
PALE_GREY = (0xDD, 0xE3, 0xE9)
PALE = (0xF4, 0xF6, 0xF8)
INK = (0x7C, 0x8A, 0x99)
RED = (0xF0, 0x48, 0x48)
DARK = (0x46, 0x55, 0x62)
DATE_GREY = (0x78, 0x84, 0x90)


def inside_rounded(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return left <= x <= right and top <= y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def box(border, fill):
    """A box with a one-pixel outline half a pixel inside the picture's edge."""
    def shape(x, y):
        if inside_rounded(x, y, 1.5, 1.5, BOX - 1.5, BOX - 1.5, 2.0):
            return fill
        if inside_rounded(x, y, 0.5, 0.5, BOX - 0.5, BOX - 0.5, 3.0):
            return border
        return None
    return shape


def near_segment(x, y, a, b, reach):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= reach * reach


TICK = ((4.2, 8.3), (6.6, 10.6), (11.6, 5.2))


def ticked(colour):
    empty = box(colour, colour)

    def shape(x, y):
        ground = empty(x, y)
        if ground is not None and any(near_segment(x, y, a, b, 0.95) for a, b in zip(TICK, TICK[1:])):
            return WHITE
        return ground
    return shape


def strokes(points, reach, colour):
    """A line through the points, reach pixels to either side of it."""
    def shape(x, y):
        return colour if any(near_segment(x, y, a, b, reach) for a, b in zip(points, points[1:])) else None
    return shape


def cross(colour):
    one = strokes(((1.0, 1.0), (11.0, 11.0)), 0.8, colour)
    other = strokes(((11.0, 1.0), (1.0, 11.0)), 0.8, colour)
    return lambda x, y: one(x, y) or other(x, y)


def bar(colour):
    return lambda x, y: colour if 0.9 <= x <= 11.1 and 5.25 <= y <= 6.75 else None


def triangle(pointing_down):
    def shape(x, y):
        if not pointing_down:
            y = 8 - y
        half = (6.5 - y) * 5.0 / 5.25  # from 5 either side at the base to 0 at the tip
        return DATE_GREY if 1.25 <= y <= 6.5 and abs(x - 6) <= half else None
    return shape


CHECKBOXES = (("normal.png", BOX, BOX, box(GREY, WHITE)),
              ("hover.png", BOX, BOX, box(BLUE, WHITE)),
              ("disabled.png", BOX, BOX, box(PALE_GREY, PALE)),
              ("checked.png", BOX, BOX, ticked(BLUE)),
              ("checked_hover.png", BOX, BOX, ticked(LIGHT_BLUE)))
BACK = ((8.6, 1.2), (3.2, 6.0), (8.6, 10.8))
TITLE_BAR = (("close.png", 12, 12, cross(INK)),
             ("close_hover.png", 12, 12, cross(RED)),
             ("back.png", 12, 12, strokes(BACK, 0.85, INK)),
             ("back_hover.png", 12, 12, strokes(BACK, 0.85, BLUE)),
             ("minimize.png", 12, 12, bar(INK)),
             ("minimize_hover.png", 12, 12, bar(BLUE)))
PREV = ((9.9, 2.4), (4.9, 7.5), (4.9, 8.5), (9.9, 13.6))
CALENDAR = (("prev.png", 16, 16, strokes(PREV, 0.9, DARK)),
            ("next.png", 16, 16, strokes(tuple((16 - x, y) for x, y in PREV), 0.9, DARK)))
DATE = (("dateDown.png", 12, 8, triangle(True)),
        ("dateUp.png", 12, 8, triangle(False)))


def main():
    images = os.path.join(HERE, "images")
    write_pictures(os.path.join(images, "checkbox"), CHECKBOXES)
    write_pictures(os.path.join(images, "titlebar"), TITLE_BAR)
    write_pictures(os.path.join(images, "calendar"), CALENDAR)
    write_pictures(images, DATE)


if __name__ == "__main__":
    main()
