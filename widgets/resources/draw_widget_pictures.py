#!/usr/bin/env python3
"""Draws the widget library's check boxes, the buttons of the dialogs' title
bar, the arrows of the calendars and date fields and the tabs' pictures with
the drawing and writer of app/resources/draw_pictures.py, each as name.png and
name@2x.png (twice as large, for screens scaled by two). Standard library only; run it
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
- dateDown.png, dateUp.png (12 x 8): grey triangles pointing down and up;
- dialog_message.png (56 x 56): a blue disc with a white "i", the message
  box's picture;
- error.png, right.png, prompt.png (20 x 20): the short notices' discs, red
  with a white cross, green with a white tick, orange with a white "!";
- redpoint.png (24 x 16): the red pill under a tab's unread count;
- header.png (40 x 40): the grey head and shoulders of a person without a
  portrait, on a pale disc;
- search_file.png (16 x 16): a grey magnifier;
- search_project.png (250 x 34): the project search field, a pale rounded
  box with a thin outline and a magnifier in its middle;
- tableBar/Overview.png, Individual.png, cloudfile.png, plan.png,
  project_dynamics.png (20 x 20): the project page's tabs, grey outlines: a
  square with three bars, a person's head and shoulders, a cloud, a sheet
  with two ticked lines and a sheet with a heading over a pulse line; their
  (hover) pictures blue.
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


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def on_disc(size, ground, *marks):
    """A disc half a pixel inside the square picture's edge, the marks (white
    where a mark's test holds) on it."""
    round_ground = disc(size / 2, size / 2, size / 2 - 0.5)

    def shape(x, y):
        if not round_ground(x, y):
            return None
        return WHITE if any(mark(x, y) for mark in marks) else ground
    return shape


def line(a, b, reach):
    return lambda x, y: near_segment(x, y, a, b, reach)


RIGHT_GREEN = (0x34, 0xB8, 0x6E)
PROMPT_ORANGE = (0xF5, 0x9A, 0x23)
BADGE_RED = (0xF5, 0x3F, 0x3F)
PORTRAIT_GROUND = (0xD6, 0xE0, 0xEA)
PORTRAIT_FIGURE = (0x78, 0x8C, 0xA0)
RIGHT_TICK = ((4.6, 10.3), (8.2, 13.5), (15.0, 7.0))


def portrait(x, y):
    if not disc(20, 20, 20)(x, y):
        return None
    head = disc(20, 15, 7)(x, y)
    body = y <= 36 and ((x - 20) / 12.8) ** 2 + ((y - 35.5) / 8.5) ** 2 <= 1
    return PORTRAIT_FIGURE if head or body else PORTRAIT_GROUND


def badge(x, y):
    return BADGE_RED if inside_rounded(x, y, 0.5, 0.5, 23.5, 15.5, 7.5) else None


def magnifier(cx, cy, radius, half_width, handle_end, handle_reach):
    """A ring around (cx, cy) and a handle from the ring down to the right."""
    handle = line((cx + radius * 0.72, cy + radius * 0.72), handle_end, handle_reach)

    def shape(x, y):
        return abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - radius) <= half_width or handle(x, y)
    return shape


SEARCH_GREY = (0x99, 0xA3, 0xAD)
FIELD_LINE = (0xDD, 0xE2, 0xE7)
FIELD_GREY = (0x96, 0xA0, 0xAA)
SMALL_MAGNIFIER = magnifier(6.8, 6.8, 4.5, 0.8, (13.8, 13.8), 0.85)
FIELD_MAGNIFIER = magnifier(120, 15, 5.4, 0.85, (128.6, 23.6), 0.85)


def search_field(x, y):
    if not inside_rounded(x, y, 0, 0, 250, 34, 5.0):
        return None
    if not inside_rounded(x, y, 1, 1, 249, 33, 4.0):
        return FIELD_LINE
    return FIELD_GREY if FIELD_MAGNIFIER(x, y) else PALE


def outlined_rect(x, y, left, top, right, bottom, radius, half):
    """A rectangle's outline, half pixels to either side of the line through
    its sides, round at its corners (radius on that line)."""
    return (inside_rounded(x, y, left - half, top - half, right + half, bottom + half, radius + half)
            and not inside_rounded(x, y, left + half, top + half, right - half, bottom - half, max(radius - half, 0)))


def polyline(x, y, points, reach):
    return any(near_segment(x, y, a, b, reach) for a, b in zip(points, points[1:]))


def in_colour(drawn, colour):
    """The picture in one colour where drawn(x, y) holds."""
    return lambda x, y: colour if drawn(x, y) else None


OVERVIEW_BARS = (((6.5, 10.5), (6.5, 13.9)), ((10.0, 6.3), (10.0, 13.6)), ((13.5, 9.1), (13.5, 13.9)))


def overview(x, y):
    """An outlined square, 1.7 pixels wide, with three bars of a chart."""
    return outlined_rect(x, y, 2.5, 2.5, 17.5, 17.5, 2.5, 0.85) or any(polyline(x, y, bar, 0.8) for bar in OVERVIEW_BARS)


def person(x, y):
    """A ring for the head over the outline of the shoulders."""
    head = abs(((x - 10) ** 2 + (y - 7) ** 2) ** 0.5 - 3.25) <= 0.75
    shoulders = (y <= 17.8 and ((x - 10) / 7.1) ** 2 + ((y - 17.9) / 5.0) ** 2 <= 1
                 and not ((x - 10) / 5.5) ** 2 + ((y - 17.9) / 3.4) ** 2 <= 1)
    return head or shoulders


CLOUD_BUMPS = ((6.0, 12.8, 3.0), (8.6, 10.3, 3.7), (13.2, 10.9, 3.2), (14.8, 13.3, 2.9))
CLOUD_BOTTOM = 15.5


def cloud_body(x, y, grow):
    """The cloud, its bumps and flat bottom, grown by `grow` (shrunk when
    negative)."""
    if y > CLOUD_BOTTOM + grow:
        return False
    if any((x - cx) ** 2 + (y - cy) ** 2 <= (r + grow) ** 2 for cx, cy, r in CLOUD_BUMPS):
        return True
    return CLOUD_BUMPS[0][0] <= x <= CLOUD_BUMPS[-1][0] and CLOUD_BUMPS[1][1] <= y


def cloud(x, y):
    """The outline of a cloud, 1.6 pixels wide."""
    return cloud_body(x, y, 0.8) and not cloud_body(x, y, -0.8)


PLAN_TICK = ((6.3, 7.2), (7.3, 8.4), (9.4, 6.2))
PLAN_DASH = ((11.1, 7.3), (14.0, 7.3))


def plan(x, y):
    """A sheet with two ticked lines."""
    if outlined_rect(x, y, 3.5, 2.5, 16.5, 17.5, 2.2, 0.8):
        return True
    return any(polyline(x, y - down, PLAN_TICK, 0.8) or polyline(x, y - down, PLAN_DASH, 0.8) for down in (0, 5))


DYNAMICS_BAR = ((6.5, 7.0), (13.5, 7.0))
DYNAMICS_PULSE = ((6.0, 12.5), (8.2, 12.5), (9.7, 10.1), (11.1, 14.45), (12.0, 12.6), (14.0, 12.5))


def dynamics(x, y):
    """A sheet with a heading bar over a pulse line."""
    return (outlined_rect(x, y, 3.0, 2.5, 17.0, 17.5, 2.3, 0.8) or polyline(x, y, DYNAMICS_BAR, 0.8)
            or polyline(x, y, DYNAMICS_PULSE, 0.8))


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

DIALOGS = (("dialog_message.png", 56, 56, on_disc(56, BLUE, disc(28, 16, 3.7),
                                                  line((28, 25.3), (28, 41.5), 3.15))),
           ("error.png", 20, 20, on_disc(20, RED, line((6.4, 6.4), (13.6, 13.6), 1.15),
                                         line((13.6, 6.4), (6.4, 13.6), 1.15))),
           ("right.png", 20, 20, on_disc(20, RIGHT_GREEN, *(line(a, b, 1.0) for a, b in zip(RIGHT_TICK, RIGHT_TICK[1:])))),
           ("prompt.png", 20, 20, on_disc(20, PROMPT_ORANGE, line((10, 5.5), (10, 11.1), 1.05), disc(10, 14.1, 1.2))),
           ("redpoint.png", 24, 16, badge),
           ("header.png", 40, 40, portrait))
SEARCH = (("search_file.png", 16, 16, lambda x, y: SEARCH_GREY if SMALL_MAGNIFIER(x, y) else None),
          ("search_project.png", 250, 34, search_field))
TAB_BAR = tuple((stem + look + ".png", 20, 20, in_colour(drawn, colour))
                for stem, drawn in (("Overview", overview), ("Individual", person), ("cloudfile", cloud),
                                    ("plan", plan), ("project_dynamics", dynamics))
                for look, colour in (("", INK), ("(hover)", BLUE)))


def main():
    images = os.path.join(HERE, "images")
    write_pictures(os.path.join(images, "checkbox"), CHECKBOXES)
    write_pictures(os.path.join(images, "titlebar"), TITLE_BAR)
    write_pictures(os.path.join(images, "calendar"), CALENDAR)
    write_pictures(images, DATE)
    write_pictures(images, DIALOGS)
    write_pictures(images, SEARCH)
    write_pictures(os.path.join(images, "tableBar"), TAB_BAR)


if __name__ == "__main__":
    main()
