#!/usr/bin/env python3
"""Draws the program's artwork and writes it as files, with nothing but the standard library.

    icons/tesselmo-<N>.png  the program icon at N x N for N in ICON_SIZES, 8-bit RGBA (32 bits
                            per pixel); the desktop's icon theme and the window icon use them
    icons/tesselmo.svg      the same drawing, scalable
    tesselmo.ico            the 48 x 48 picture for the Windows resource script (one 32-bit DIB entry)
    logo.png                the About window's banner: 360 x 90, 8-bit palette
    logo@2x.png             the banner drawn at twice the resolution (720 x 180, 8-bit palette),
                            for screens with a device pixel ratio of 2

The files are committed; run this script again after changing a drawing:
    python3 resources/make_artwork.py [output folder]
Its output depends only on this file and on zlib's compressor, so a second run on the same
machine gives the same bytes.
"""

import math
import os
import struct
import sys
import zlib

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# --- PNG and ICO writers ---------------------------------------------------------------


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_file(width, height, colour_type, rows, palette=None):
    """rows: one bytes object per row, already in the colour type's pixel layout."""
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 (none) on every row
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
    if palette is not None:
        out += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += png_chunk(b"IDAT", zlib.compress(raw, 9))
    return out + png_chunk(b"IEND", b"")


def ico_file(size, rgba):
    """One icon entry holding a bottom-up 32-bit BGRA DIB and its AND mask."""
    pixels = b""
    mask = b""
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row_mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = rgba[y][x]
            pixels += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row_mask)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


# --- The icon: a folder with a grid of tiles on its front -------------------------------
#
# The drawing is designed on a 48-unit square; every shape is a rectangle with round corners
# (left, top, right, bottom, corner radius). At 48 pixels the design is drawn as it stands.
# At every other size its edges are moved to whole pixels and the tiles keep whole-pixel
# sizes and gaps of at least one pixel, so small icons stay crisp instead of showing a
# scaled, blurred 48.

DESIGN = 48
SHADOW = (60, 40, 10)
SHADOW_ALPHA = 70
BACK = (201, 134, 30)
FRONT_TOP = (252, 206, 92)
FRONT_BOTTOM = (238, 168, 40)
TILE_COLOURS = [(36, 112, 186), (58, 160, 214), (36, 112, 186)]
TILE_COLUMNS, TILE_ROWS = 3, 2


def snap(value):
    return math.floor(value + 0.5)


def icon_layout(size):
    """The icon's shapes in pixels at the given size: a dict of boxes and a list of tiles."""
    if size == DESIGN:
        tiles = []
        for row in range(TILE_ROWS):
            for col in range(TILE_COLUMNS):
                left, top = 10.5 + col * 10, 22.5 + row * 10
                tiles.append(((left, top, left + 7, top + 7, 1.5), TILE_COLOURS[(row + col) % 3]))
        return {
            "front": (3.5, 16.5, 44.5, 42.5, 3.5),
            "tab": (3.5, 7.5, 20.5, 18.5, 2.5),
            "back": (3.5, 11.5, 44.5, 40.5, 3.0),
            "shadow": (5.0, 18.5, 46.0, 45.0, 4.0),
            "tiles": tiles,
        }

    s = size / DESIGN
    left, top, right, bottom = snap(3.5 * s), snap(16.5 * s), snap(44.5 * s), snap(42.5 * s)
    layout = {
        "front": (left, top, right, bottom, 3.5 * s),
        "tab": (left, snap(7.5 * s), snap(20.5 * s), snap(18.5 * s), 2.5 * s),
        "back": (left, snap(11.5 * s), right, snap(40.5 * s), 3.0 * s),
        # The shadow falls at least one pixel beside and below the front at every size.
        "shadow": (left + max(1, snap(1.5 * s)), top + max(1, snap(2 * s)), right + max(1, snap(1.5 * s)),
                   bottom + max(1, snap(2.5 * s)), 4.0 * s),
    }
    tile = max(2, snap(7 * s))
    gap = max(1, snap(3 * s))
    grid_width = TILE_COLUMNS * tile + (TILE_COLUMNS - 1) * gap
    grid_height = TILE_ROWS * tile + (TILE_ROWS - 1) * gap
    # Centred across the front; below the middle, as in the design, leaving room for the lit top.
    grid_left = left + (right - left - grid_width) // 2
    grid_top = top + snap((bottom - top - grid_height) * 2 / 3)
    layout["tiles"] = []
    for row in range(TILE_ROWS):
        for col in range(TILE_COLUMNS):
            x = grid_left + col * (tile + gap)
            y = grid_top + row * (tile + gap)
            layout["tiles"].append(((x, y, x + tile, y + tile, 1.5 * s), TILE_COLOURS[(row + col) % 3]))
    return layout


def in_round_rect(px, py, left, top, right, bottom, radius):
    if px < left or px > right or py < top or py > bottom:
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def icon_sample(layout, px, py):
    """The colour (r, g, b) and coverage of one sample point of the icon, or None."""
    front = layout["front"]
    # The front panel with the tiles on it comes first: it covers everything behind it.
    if in_round_rect(px, py, *front):
        for box, colour in layout["tiles"]:
            if in_round_rect(px, py, *box):
                return colour
        return mix(FRONT_TOP, FRONT_BOTTOM, (py - front[1]) / (front[3] - front[1]))
    if in_round_rect(px, py, *layout["tab"]) or in_round_rect(px, py, *layout["back"]):
        return BACK
    if in_round_rect(px, py, *layout["shadow"]):
        return SHADOW + (SHADOW_ALPHA,)
    return None


def draw_icon(size, samples=4):
    """The icon as rows of (r, g, b, a), each pixel the average of samples x samples points."""
    layout = icon_layout(size)
    rgba = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    hit = icon_sample(layout, x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    if hit is None:
                        continue
                    alpha = (hit[3] if len(hit) == 4 else 255) / 255.0
                    r += hit[0] * alpha
                    g += hit[1] * alpha
                    b += hit[2] * alpha
                    a += alpha
            n = samples * samples
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
        rgba.append(row)
    return rgba


def icon_svg():
    """The design as SVG, painted back to front as the sampler decides front to back."""

    def colour(c):
        return "#%02x%02x%02x" % c

    def number(v):
        return ("%.4f" % v).rstrip("0").rstrip(".")

    def rect(box, paint):
        left, top, right, bottom, radius = box
        return '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>\n' % (
            number(left), number(top), number(right - left), number(bottom - top), number(radius), paint)

    layout = icon_layout(DESIGN)
    front = layout["front"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (
        DESIGN, DESIGN, DESIGN, DESIGN)
    out += "  <title>Tesselmo</title>\n"
    out += "  <defs>\n"
    out += ('    <linearGradient id="front" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">\n'
            % (number(front[1]), number(front[3])))
    out += '      <stop offset="0" stop-color="%s"/>\n' % colour(FRONT_TOP)
    out += '      <stop offset="1" stop-color="%s"/>\n' % colour(FRONT_BOTTOM)
    out += "    </linearGradient>\n"
    out += "  </defs>\n"
    out += rect(layout["shadow"], 'fill="%s" fill-opacity="%s"' % (colour(SHADOW), number(SHADOW_ALPHA / 255)))
    out += rect(layout["tab"], 'fill="%s"' % colour(BACK))
    out += rect(layout["back"], 'fill="%s"' % colour(BACK))
    out += rect(front, 'fill="url(#front)"')
    for box, tile_colour in layout["tiles"]:
        out += rect(box, 'fill="%s"' % colour(tile_colour))
    return out + "</svg>\n"


# --- The logo: pixel art on a fixed palette ------------------------------------------------
#
# Drawn on a 360 x 90 grid; at scale 2 every length doubles and the finer pixels are used
# for what a doubled picture would lack: twice as many gradient bands, round corners on the
# folders and tiles, and round outer corners on the letters.

FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
}

LOGO_WIDTH, LOGO_HEIGHT = 360, 90


def draw_logo(scale=1):
    width, height = LOGO_WIDTH * scale, LOGO_HEIGHT * scale
    bands = 32 * scale
    top, bottom = (20, 52, 98), (46, 110, 180)
    palette = [mix(top, bottom, i / (bands - 1)) for i in range(bands)]
    WHITE, SHADOW_, AMBER, AMBER_DARK, AMBER_LIGHT, TILE, TILE_LIGHT = range(bands, bands + 7)
    palette += [(255, 255, 255), (12, 30, 60), (245, 184, 58), (201, 134, 30), (252, 214, 110),
                (36, 112, 186), (90, 180, 226)]

    pixels = [[y * bands // height for _ in range(width)] for y in range(height)]

    def fill(left, top_, right, bottom_, index, radius=0, corners=(True, True, True, True)):
        """Fills a box given on the 360 x 90 grid; radius (in pixels of this scale) rounds the
        corners named in corners: top left, top right, bottom left, bottom right."""
        left, top_, right, bottom_ = left * scale, top_ * scale, right * scale, bottom_ * scale
        centres = ((left + radius, top_ + radius), (right - radius, top_ + radius),
                   (left + radius, bottom_ - radius), (right - radius, bottom_ - radius))
        for y in range(max(top_, 0), min(bottom_, height)):
            for x in range(max(left, 0), min(right, width)):
                cx, cy = x + 0.5, y + 0.5
                outside = False
                for (ox, oy), rounded, (sx, sy) in zip(centres, corners, ((-1, -1), (1, -1), (-1, 1), (1, 1))):
                    if rounded and (cx - ox) * sx > 0 and (cy - oy) * sy > 0 and \
                            (cx - ox) ** 2 + (cy - oy) ** 2 > radius * radius:
                        outside = True
                if not outside:
                    pixels[y][x] = index

    fine = scale - 1  # a radius that is nothing on the 1x picture

    def folder(left, top_, w, h):
        fill(left + 3, top_ + 3, left + w + 3, top_ + h + 3, SHADOW_, 2 * fine)  # drop shadow
        fill(left, top_, left + w // 3, top_ + 6, AMBER_DARK, 2 * fine, (True, True, False, False))  # tab
        fill(left, top_ + 4, left + w, top_ + h, AMBER_DARK, 2 * fine)  # back
        fill(left, top_ + 9, left + w, top_ + h, AMBER, 2 * fine, (False, False, True, True))  # front
        fill(left, top_ + 9, left + w, top_ + 11, AMBER_LIGHT)  # lit edge
        for col in range(3):
            tile_left = left + 6 + col * (w - 12) // 3
            fill(tile_left, top_ + 15, tile_left + (w - 12) // 3 - 3, top_ + h - 5,
                 TILE if col % 2 == 0 else TILE_LIGHT, fine)

    # Three folders in a diagonal, back to front.
    folder(14, 12, 44, 32)
    folder(30, 28, 44, 32)
    folder(46, 44, 44, 32)

    # The name in a 5 x 7 pixel font, five grid pixels per font pixel, with a shadow. A font
    # pixel's corner is rounded where it is an outer corner of the letter.
    cell, x0, y0 = 5, 106, 18

    def ink(glyph, gx, gy):
        return 0 <= gy < len(glyph) and 0 <= gx < len(glyph[gy]) and glyph[gy][gx] == "#"

    for dx, dy, index in ((3, 3, SHADOW_), (0, 0, WHITE)):
        x = x0
        for letter in "TESSELMO":
            glyph = FONT[letter]
            for gy, line in enumerate(glyph):
                for gx, mark in enumerate(line):
                    if mark != "#":
                        continue
                    corners = tuple(not ink(glyph, gx + sx, gy) and not ink(glyph, gx, gy + sy)
                                    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)))
                    fill(x + gx * cell + dx, y0 + gy * cell + dy, x + (gx + 1) * cell + dx,
                         y0 + (gy + 1) * cell + dy, index, 3 * fine, corners)
            x += 6 * cell
    # An amber rule under the name; it stops short of the six columns the window cuts off.
    fill(x0, 64, x0 + 8 * 6 * cell - cell, 67, AMBER, fine)

    return width, height, palette, [bytes(row) for row in pixels]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)

    def write(path, data):
        with open(path, "wb") as f:
            f.write(data)

    for size in ICON_SIZES:
        icon = draw_icon(size)
        write(os.path.join(icons, "tesselmo-%d.png" % size),
              png_file(size, size, 6, [b"".join(bytes(p) for p in row) for row in icon]))
        if size == DESIGN:
            write(os.path.join(out, "tesselmo.ico"), ico_file(size, icon))
    write(os.path.join(icons, "tesselmo.svg"), icon_svg().encode("utf-8"))
    for scale, name in ((1, "logo.png"), (2, "logo@2x.png")):
        width, height, palette, rows = draw_logo(scale)
        write(os.path.join(out, name), png_file(width, height, 3, rows, palette))


if __name__ == "__main__":
    main()
