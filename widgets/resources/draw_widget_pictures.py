#!/usr/bin/env python3
"""Draws the widget library's check boxes, the buttons of the dialogs' title
bar, the arrows of the calendars and date fields, the tabs' pictures, the
rich table's glyphs and the waiting spinner with the drawing and writers of
app/resources/draw_pictures.py, each as name.png and name@2x.png (twice as
large, for screens scaled by two). Standard library only; run it again after
changing a colour or a shape:

    python3 widgets/resources/draw_widget_pictures.py

- checkbox/normal.png, hover.png, disabled.png (16 x 16): an empty box with
  rounded corners, outlined grey, blue under the pointer, pale when disabled;
- checkbox/checked.png, checked_hover.png (16 x 16): the box filled blue (a
  lighter blue under the pointer) with a white tick;
- titlebar/close.png, back.png, minimize.png (12 x 12): a cross, a chevron
  pointing left and a bar, grey; their _hover pictures red (the cross) or
  blue;
- calendar/prev.png, next.png (14 x 14): dark chevrons pointing left and
  right, as high as the room inside the task page's week buttons;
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
  (hover) pictures blue;
- richtable/*.png (18 x 18): the rich table's tool bar and menus, dark
  glyphs: bold, italic and underlined letters, text aligned left, centred
  and right, a larger and a smaller A with a blue plus or minus, a table
  with a blue header row, a table with a blue plus where a row or column
  goes in and with a red minus where one goes, a red bin, two sheets (copy),
  scissors (cut) and a clipboard (paste);
- WaitDialog/wait.gif (48 x 48, and wait@2x.gif): the waiting dialog's
  spinner on white, twelve frames of 80 ms looping for ever: twelve blue
  dots on a ring, the head going round clockwise, the dots behind it
  smaller and paler.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "resources"))
from draw_pictures import write_animation, write_pictures  # noqa: E402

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


# --- the rich table's tool bar ---------------------------------------------
# Each glyph is a stack of parts, the later ones over the earlier; a part is
# a function of (x, y) giving a colour or None.

GLYPH = (0x46, 0x54, 0x62)
GLYPH_SOFT = GLYPH + (0xBF,)
GLYPH_FAINT = GLYPH + (0x80,)
GLYPH_RED = (0xDE, 0x46, 0x3C)
GLYPH_RED_SOFT = GLYPH_RED + (0xBF,)
HEADER_BLUE = (0xC4, 0xDE, 0xF2)
SHEET_EDGE = (0xEE, 0xEF, 0xF0)
BOARD = (0xF0, 0xE2, 0xC4)
BOARD_EDGE = (0x8B, 0x8D, 0x89)
CLIP = (0x91, 0x99, 0xA1)


def stacked(*parts):
    def shape(x, y):
        for part in reversed(parts):
            colour = part(x, y)
            if colour is not None:
                return colour
        return None
    return shape


def rect(left, top, right, bottom, colour):
    return lambda x, y: colour if left <= x < right and top <= y < bottom else None


def lines_between(first, last, parts):
    """Where `parts` - 1 lines one pixel wide split first..last into equal
    parts, each starting on a half pixel so that it stays sharp at scale 2."""
    step = (last - first - (parts - 1)) / parts
    return [round((first + k * step + (k - 1)) * 2) / 2 for k in range(1, parts)]


def grid(left, top, right, bottom, columns, rows):
    """A table of columns x rows cells in one-pixel lines, its frame from
    (left, top) to (right, bottom)."""
    across = lines_between(left + 1, right - 1, columns)
    down = lines_between(top + 1, bottom - 1, rows)

    def shape(x, y):
        if not (left <= x < right and top <= y < bottom):
            return None
        frame = x < left + 1 or x >= right - 1 or y < top + 1 or y >= bottom - 1
        inner = any(at <= x < at + 1 for at in across) or any(at <= y < at + 1 for at in down)
        return GLYPH if frame or inner else None
    return shape


def plus(cx, cy, half, width, colour):
    return stacked(rect(cx - half, cy - width / 2, cx + half, cy + width / 2, colour),
                   rect(cx - width / 2, cy - half, cx + width / 2, cy + half, colour))


def sheet(left, top, right, bottom):
    """A sheet of paper: a dark outline, a pale edge inside it, white."""
    return stacked(rect(left, top, right, bottom, GLYPH),
                   rect(left + 1, top + 1, right - 1, bottom - 1, SHEET_EDGE),
                   rect(left + 2, top + 2, right - 1, bottom - 1, WHITE))


def rounded_part(left, top, right, bottom, radius, colour):
    return lambda x, y: colour if inside_rounded(x, y, left, top, right, bottom, radius) else None


def ring_part(cx, cy, radius, half, colour):
    return lambda x, y: colour if abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - radius) <= half else None


def bowl(left, top, right, bottom, thick_side, thick_ends, colour):
    """The right half of a letter's bowl: a rounded band, thicker at its
    side than at its ends."""
    radius = (bottom - top) / 2
    inner = max(radius - thick_ends, 0.1)

    def shape(x, y):
        if not inside_rounded(x, y, left - radius, top, right, bottom, radius):
            return None
        hollow = inside_rounded(x, y, left - radius, top + thick_ends, right - thick_side, bottom - thick_ends, inner)
        return None if hollow else colour
    return shape


def letter_a(apex_x, apex_y, foot_y, spread, reach, bar_y, bar_height):
    """An A: two legs from the apex down to their feet and a cross bar."""
    legs = strokes(((apex_x - spread, foot_y), (apex_x, apex_y), (apex_x + spread, foot_y)), reach, GLYPH)
    half_at_bar = spread * (bar_y - apex_y) / (foot_y - apex_y)
    return stacked(legs, rect(apex_x - half_at_bar, bar_y, apex_x + half_at_bar, bar_y + bar_height, GLYPH))


def align(left, right):
    """Four lines of text, the long ones paler, the short ones set from left
    to right."""
    return stacked(rect(1.3, 3, 16.7, 5, GLYPH_SOFT), rect(1.3, 10, 16.7, 12, GLYPH_SOFT),
                   rect(left, 6.8, right, 8.2, GLYPH), rect(left, 13.8, right, 15.2, GLYPH))


TABLE_WIDE = grid(2, 2, 16, 11, 3, 2)
TABLE_TALL = (2, 2, 11, 16)
CUT_BLADES = (((4.6, 1.3), (10.9, 10.9)), ((12.4, 1.3), (7.1, 10.9)))

RICH_TABLE = (
    ("Bold.png", stacked(rect(5.0, 3.0, 7.6, 14.0, GLYPH), rect(3.2, 3.0, 7.6, 4.0, GLYPH),
                         rect(3.2, 13.0, 7.6, 14.0, GLYPH), bowl(7.0, 3.0, 12.6, 8.8, 2.5, 1.0, GLYPH),
                         bowl(7.0, 8.0, 13.6, 14.0, 2.5, 1.0, GLYPH))),
    ("italic.png", stacked(strokes(((9.6, 3.5), (8.0, 13.5)), 0.6, GLYPH), rect(7.4, 3.0, 11.4, 4.0, GLYPH),
                           rect(5.2, 13.0, 9.4, 14.0, GLYPH))),
    ("underline.png", stacked(rect(5.0, 3.5, 6.4, 11.0, GLYPH), rect(11.0, 3.5, 11.8, 11.0, GLYPH),
                              rect(3.2, 3.0, 7.6, 4.0, GLYPH), rect(9.2, 3.0, 12.2, 4.0, GLYPH),
                              lambda x, y: GLYPH if y >= 10.5 and ((x - 8.6) / 3.0) ** 2 + ((y - 10.5) / 3.5) ** 2 <= 1
                              and not ((x - 8.6) / 2.0) ** 2 + ((y - 10.5) / 2.5) ** 2 <= 1 else None,
                              rect(3.0, 14.0, 14.0, 16.0, GLYPH_FAINT))),
    ("align_left.png", align(1.3, 11.7)),
    ("align_center.png", align(3.8, 14.2)),
    ("align_right.png", align(6.3, 16.7)),
    ("size_add.png", stacked(letter_a(5.4, 6.3, 14.6, 4.3, 1.05, 12.0, 1.6), plus(14.0, 5.0, 4.0, 2.0, BLUE))),
    ("size_minus.png", stacked(letter_a(5.9, 7.3, 14.6, 3.4, 0.85, 12.0, 1.2), rect(10.0, 4.0, 18.0, 6.0, BLUE))),
    ("table.png", stacked(rect(3, 3, 15, 7, HEADER_BLUE), grid(2, 2, 16, 16, 3, 3))),
    ("insert_col_left.png", stacked(grid(7, 2, 16, 16, 2, 3), rect(2.5, 5, 4.5, 13, BLUE), rect(0, 8, 7.5, 10, BLUE))),
    ("insert_col_right.png", stacked(grid(*TABLE_TALL, 2, 3), rect(13.5, 5, 15.5, 13, BLUE), rect(10.5, 8, 18, 10, BLUE))),
    ("insert_row_front.png", stacked(grid(2, 7, 16, 16, 3, 2), rect(7, 0, 9, 7.5, BLUE), rect(5, 2.5, 13, 4.5, BLUE))),
    ("insert_row_after.png", stacked(TABLE_WIDE, rect(7, 10.5, 9, 18, BLUE), rect(5, 13.5, 13, 15.5, BLUE))),
    ("remove_col.png", stacked(grid(*TABLE_TALL, 2, 3), rect(10.5, 8, 18, 10, GLYPH_RED))),
    ("remove_row.png", stacked(TABLE_WIDE, rect(5, 13.5, 13, 15.5, GLYPH_RED))),
    ("delete.png", stacked(rounded_part(6.0, 1.0, 12.0, 4.5, 1.0, GLYPH_RED_SOFT), rect(7, 2, 8, 4, GLYPH_RED),
                           rect(10, 2, 11, 4, GLYPH_RED), rect(2.4, 4, 15.6, 5, GLYPH_RED),
                           rect(5, 5, 13, 7, GLYPH_RED_SOFT), rounded_part(4.0, 14.6, 14.0, 16.6, 1.0, GLYPH_RED_SOFT),
                           rect(4, 5, 5, 16, GLYPH_RED), rect(13, 5, 14, 16, GLYPH_RED),
                           rect(7, 6.6, 8, 14.6, GLYPH_RED), rect(10, 6.6, 11, 14.6, GLYPH_RED))),
    ("copy.png", stacked(sheet(2, 2, 13, 14), sheet(6, 5, 16, 17))),
    ("cut.png", stacked(ring_part(5.0, 13.3, 2.6, 0.6, GLYPH), ring_part(13.0, 13.3, 2.6, 0.6, GLYPH),
                        *(strokes(blade, 0.7, GLYPH) for blade in CUT_BLADES))),
    ("paste.png", stacked(rounded_part(2.0, 3.0, 16.0, 17.0, 1.5, GLYPH), rect(3, 4, 15, 16, BOARD_EDGE),
                          rect(4, 5, 14, 15, BOARD), rect(6, 5, 12, 6, BOARD_EDGE),
                          rect(6, 1.5, 12, 5, GLYPH), rect(7, 2, 11, 4, CLIP), rect(7, 3, 11, 4, WHITE),
                          rect(7, 7, 15, 15, BOARD_EDGE), rect(7, 8, 15, 15, GLYPH), rect(8, 8, 14, 9, CLIP),
                          rect(8, 9, 14, 15, WHITE))),
)


# --- the waiting dialog's spinner ------------------------------------------

SPINNER = 48
SPINNER_DOTS = 12


def spinner_frame(head):
    """Twelve dots on a ring, the one at `head` (counted clockwise from the
    right) the largest and fully blue, each one behind it smaller and paler,
    down to the faint ones left behind."""
    def shape(x, y):
        for dot in range(SPINNER_DOTS):
            behind = (head - dot) % SPINNER_DOTS
            angle = 2 * math.pi * dot / SPINNER_DOTS
            cx, cy = SPINNER / 2 + 16 * math.cos(angle), SPINNER / 2 + 16 * math.sin(angle)
            radius = 3.55 - 0.175 * min(behind, 8)
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                return BLUE + (round(255 * max(1 - behind / 9, 0.15)),)
        return None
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
WEEK_ARROW = 14
PREV = ((8.7, 2.1), (4.3, 6.6), (4.3, 7.4), (8.7, 11.9))
CALENDAR = (("prev.png", WEEK_ARROW, WEEK_ARROW, strokes(PREV, 0.85, DARK)),
            ("next.png", WEEK_ARROW, WEEK_ARROW, strokes(tuple((WEEK_ARROW - x, y) for x, y in PREV), 0.85, DARK)))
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
    write_pictures(os.path.join(images, "richtable"), tuple((name, 18, 18, shape) for name, shape in RICH_TABLE))
    # Frame by frame the head goes round clockwise, from the top.
    write_animation(os.path.join(images, "WaitDialog"), "wait.gif", SPINNER, SPINNER,
                    [spinner_frame((SPINNER_DOTS * 3 // 4 + frame) % SPINNER_DOTS) for frame in range(SPINNER_DOTS)],
                    WHITE, BLUE, 8)


if __name__ == "__main__":
    main()
