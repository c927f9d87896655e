#!/usr/bin/env python3
"""Draws the program's pictures and those the pages share from the shell kit.
Standard library only; run it again after changing a colour or a shape:

    python3 app/resources/draw_pictures.py

Each picture is written twice: name.png, and name@2x.png twice as large for
screens scaled by two (Qt takes it there by itself).

The program's own (logo, tip, tray icon, title bar) go to app/resources/images,
the shared ones (default avatar, arrows, today, add file) to
shellkit/resources/images.

- logo.png (128 x 128): a blue tile with rounded corners, and on it a white
  building under a roof line;
- update_tip.png (120 x 32): the tip that tells of a newer version, a blue
  pill with a white arrow pointing up and a short bar under it;
- tray_icon.png (32 x 32): the logo, small, for the tray and the title bar;
- title_mask.png (30 x 30): the round mask of the title bar's avatar, black
  inside the circle and white outside;
- default_header.png (60 x 60): the avatar shown until the user's own has
  arrived, a white bust on a light blue disk;
- maximize.png, restore.png, setup.png (24 x 24): the title bar's maximise
  and restore buttons and its set-up entry, grey outlines;
- down.png, up.png (12 x 12): the arrows of the switch buttons that open and
  close a section (the new-project dialog's optional fields, a task's work
  flow), blue chevrons;
- today.png (14 x 14): the task page's current-week button, a white calendar
  sheet with its day marked, for the blue button, as high as the room inside
  it;
- add_file.png (24 x 24): the add-file tile of the task form and the work
  report dialog, a grey plus.
"""
import os
import struct
import sys
import zlib

SAMPLES = 4  # per pixel and axis, for smooth edges
BLUE = (0x2F, 0x80, 0xED)
ORANGE = (0xFF, 0x8A, 0x3D)


def rounded_rect(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


# --- logo ---------------------------------------------------------------

LOGO = 128


def logo_roof(x, y):
    # A chevron from (22, 62) up to (64, 26) and down to (106, 62), 11 pixels thick.
    if not 22 <= x <= 106:
        return False
    top = 26 + abs(x - 64) * (36.0 / 42.0)
    return top <= y <= top + 11


def logo_building(x, y):
    if not (38 <= x <= 90 and 60 <= y <= 104):
        return False
    # A door and two windows left open.
    if 57 <= x <= 71 and 82 <= y <= 104:
        return False
    for left in (44, 74):
        if left <= x <= left + 10 and 66 <= y <= 76:
            return False
    return True


def logo_shape(x, y):
    if not rounded_rect(x, y, LOGO, LOGO, 26.0):
        return None
    return (255, 255, 255) if logo_roof(x, y) or logo_building(x, y) else BLUE


# --- update tip ---------------------------------------------------------

TIP_W, TIP_H = 120, 32


def tip_arrow(x, y):
    # Centred on the pill: a head from (52, 14) to (68, 14) meeting at (60, 6),
    # a shaft 4 pixels wide down to y 21, and a bar from y 23 to 26.
    if 58 <= x <= 62 and 12 <= y <= 21:
        return True
    if 6 <= y <= 14 and abs(x - 60) <= (y - 6):
        return True
    return 50 <= x <= 70 and 23 <= y <= 26


def tip_shape(x, y):
    if not rounded_rect(x, y, TIP_W, TIP_H, 16.0):
        return None
    # A small orange dot at the right end says something is new.
    if (x - 100) ** 2 + (y - 16) ** 2 <= 16:
        return ORANGE
    return (255, 255, 255) if tip_arrow(x, y) else BLUE


# --- tray icon, avatar mask and default avatar ---------------------------

TRAY = 32


def tray_shape(x, y):
    scale = LOGO / TRAY
    return logo_shape(x * scale, y * scale)


MASK = 30


def mask_shape(x, y):
    inside = (x - MASK / 2) ** 2 + (y - MASK / 2) ** 2 <= (MASK / 2) ** 2
    return (0, 0, 0) if inside else (255, 255, 255)


HEADER = 60
LIGHT_BLUE = (0xB8, 0xD4, 0xF5)


def header_shape(x, y):
    c = HEADER / 2
    if (x - c) ** 2 + (y - c) ** 2 > c * c:
        return None
    head = (x - c) ** 2 + (y - 23) ** 2 <= 10 * 10
    shoulders = y >= 38 and ((x - c) / 19.0) ** 2 + ((y - 56) / 18.0) ** 2 <= 1
    return (255, 255, 255) if head or shoulders else LIGHT_BLUE


# --- title bar buttons ----------------------------------------------------

BUTTON = 24
GREY = (0x5D, 0x6B, 0x79)


def outline(x, y, left, top, right, bottom, width=1.5):
    inside = left <= x <= right and top <= y <= bottom
    core = left + width < x < right - width and top + width < y < bottom - width
    return inside and not core


def maximize_shape(x, y):
    return GREY if outline(x, y, 7, 7, 17, 17) else None


def restore_shape(x, y):
    front = outline(x, y, 6, 9, 15, 18)
    back = outline(x, y, 9, 6, 18, 15) and not (6 <= x <= 15 and 9 <= y <= 18)
    return GREY if front or back else None


def setup_shape(x, y):
    # Three bars, a menu.
    if not 6 <= x <= 18:
        return None
    return GREY if any(top <= y <= top + 2 for top in (7, 11, 15)) else None


# --- switch arrows and the current week ---------------------------------

ARROW = 12
SWITCH_BLUE = (0x00, 0x94, 0xF1)
WHITE = (0xFF, 0xFF, 0xFF)


def chevron(x, y, pointing_down):
    # Two strokes 1.6 pixels thick meeting at the tip, 8 wide and 4 high.
    if not 2 <= x <= 10:
        return False
    middle = 3.5 + abs(x - 6)
    if pointing_down:
        middle = 12 - middle
    return abs(y - middle) <= 0.8 * 1.41


def down_shape(x, y):
    return SWITCH_BLUE if chevron(x, y, True) else None


def up_shape(x, y):
    return SWITCH_BLUE if chevron(x, y, False) else None


TODAY = 14


def today_shape(x, y):
    sheet = outline(x, y, 2, 2.5, 12, 12.5, 1.1)
    band = 2 <= x <= 12 and 2.5 <= y <= 5.2
    rings = any(abs(x - cx) <= 0.75 for cx in (4.8, 9.2)) and 1.2 <= y <= 3.4
    day = 5.6 <= x <= 8.4 and 7.4 <= y <= 10.2
    return WHITE if sheet or band or rings or day else None


ADD = 24


def add_file_shape(x, y):
    across = 3 <= x <= 21 and 11 <= y <= 13
    down = 11 <= x <= 13 and 3 <= y <= 21
    return GREY if across or down else None


# --- drawing and PNG ----------------------------------------------------


def draw(width, height, shape, scale=1):
    """The picture of width x height at the given scale: scale times as many
    pixels each way, the shape's coordinates staying those of scale 1. The
    shape gives a colour, (r, g, b) or (r, g, b, alpha) for a see-through one,
    or None where the picture is empty."""
    rows = []
    for py in range(height * scale):
        row = []
        for px in range(width * scale):
            colours = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shape((px + (sx + 0.5) / SAMPLES) / scale, (py + (sy + 0.5) / SAMPLES) / scale)
                    if c is not None:
                        colours.append(c if len(c) == 4 else c + (255,))
            shown = sum(c[3] for c in colours)
            if not shown:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(round(sum(c[i] * c[3] for c in colours) / shown) for i in range(3))
            row.append(rgb + (round(shown / SAMPLES ** 2),))
        rows.append(row)
    return rows


def png(rows):
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def gif_lzw(indices, min_code_size=8, plain=False):
    """GIF's flavour of LZW for indices below 2 ** min_code_size, as its data
    sub-blocks. Plain: each index a code of its own at the first code width,
    a clear code before the decoder's table would widen it (larger, but read
    alike by every decoder)."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    run = clear - 4  # plain codes between clear codes
    out, bits, count = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, count
        bits |= code << count
        count += size
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1, 0

    table, next_code, size, codes = fresh()
    emit(clear)
    word = b""
    for index in indices:
        longer = word + bytes([index])
        if longer in table and not (plain and word):
            word = longer
            continue
        emit(table[word])
        codes += 1
        if plain and codes == run or next_code == 4096:
            emit(clear)
            table, next_code, size, codes = fresh()
        else:
            if next_code >= 1 << size:
                size += 1
            table[longer] = next_code
            next_code += 1
        word = bytes([index])
    emit(table[word])
    emit(end)
    if count:
        out.append(bits & 0xFF)
    return b"".join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255)) + b"\x00"


def gif(frames, palette, delay, transparent=None, plain=False):
    """An animation that loops for ever: frames of rows of indices into the
    palette (up to 256 colours; the table is filled up to a power of two
    with black), each shown for delay hundredths of a second. With a
    transparent index, each frame's see-through pixels show the ground again,
    not the frame before. Plain: see gif_lzw."""
    assert 1 <= len(palette) <= 256, "a GIF colour table holds 2 to 256 colours"
    width, height = len(frames[0][0]), len(frames[0])
    depth = max(len(palette) - 1, 1).bit_length()
    table = list(palette) + [(0, 0, 0)] * ((1 << depth) - len(palette))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF0 | (depth - 1), 0, 0))
    data += bytes(v for colour in table for v in colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    see_through = 0 if transparent is None else (2 << 2) | 1
    for rows in frames:
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", see_through, delay, transparent or 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([max(depth, 2)])
        data += gif_lzw([index for row in rows for index in row], max(depth, 2), plain)
    return bytes(data + b"\x3B")


PROGRAM = (("logo.png", LOGO, LOGO, logo_shape),
           ("update_tip.png", TIP_W, TIP_H, tip_shape),
           ("tray_icon.png", TRAY, TRAY, tray_shape),
           ("title_mask.png", MASK, MASK, mask_shape),
           ("maximize.png", BUTTON, BUTTON, maximize_shape),
           ("restore.png", BUTTON, BUTTON, restore_shape),
           ("setup.png", BUTTON, BUTTON, setup_shape))
SHARED = (("default_header.png", HEADER, HEADER, header_shape),
          ("down.png", ARROW, ARROW, down_shape),
          ("up.png", ARROW, ARROW, up_shape),
          ("today.png", TODAY, TODAY, today_shape),
          ("add_file.png", ADD, ADD, add_file_shape))


def write_pictures(folder, pictures):
    """Writes each picture as name.png and, twice as large for a screen scaled
    by two, as name@2x.png."""
    os.makedirs(folder, exist_ok=True)
    for name, width, height, shape in pictures:
        stem, suffix = os.path.splitext(name)
        for scale, file_name in ((1, name), (2, stem + "@2x" + suffix)):
            with open(os.path.join(folder, file_name), "wb") as out:
                out.write(png(draw(width, height, shape, scale)))


def write_animation(folder, name, width, height, frames, ground, ink, delay):
    """Writes the frames (shapes drawn in ink, see-through where lighter,
    over the ground colour) as the looping animation name and, twice as
    large, name@2x."""
    palette = [tuple(round(g + (i - g) * a / 255) for g, i in zip(ground, ink)) for a in range(256)]
    stem, suffix = os.path.splitext(name)
    for scale, file_name in ((1, name), (2, stem + "@2x" + suffix)):
        drawn = [[[pixel[3] for pixel in row] for row in draw(width, height, shape, scale)] for shape in frames]
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(gif(drawn, palette, delay))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    write_pictures(os.path.join(root, "app", "resources", "images"), PROGRAM)
    write_pictures(os.path.join(root, "shellkit", "resources", "images"), SHARED)


if __name__ == "__main__":
    main()
