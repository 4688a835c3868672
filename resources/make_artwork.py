#!/usr/bin/env python3
"""Draws the program's artwork and writes it as files, with nothing but the standard library.

    tesselmo.png  the program icon: 48 x 48, 8-bit RGBA (32 bits per pixel)
    tesselmo.ico  the same picture for the Windows resource script (one 32-bit DIB entry)
    logo.png      the About window's banner: 360 x 90, 8-bit palette

The files are committed; run this script again after changing a drawing:
    python3 resources/make_artwork.py [output folder]
Its output depends only on this file and on zlib's compressor, so a second run on the same
machine gives the same bytes.
"""

import os
import struct
import sys
import zlib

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


# --- The icon: a folder with a grid of tiles on its front, drawn with 4 x 4 supersampling -------


def in_round_rect(px, py, left, top, right, bottom, radius):
    if px < left or px > right or py < top or py > bottom:
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def icon_sample(px, py):
    """The colour (r, g, b) and coverage of one sample point of the icon, or None."""
    shadow = (60, 40, 10)
    back = (201, 134, 30)
    front_top = (252, 206, 92)
    front_bottom = (238, 168, 40)
    tile_colours = [(36, 112, 186), (58, 160, 214), (36, 112, 186)]
    # The front panel with the tiles on it comes first: it covers everything behind it.
    if in_round_rect(px, py, 3.5, 16.5, 44.5, 42.5, 3.5):
        for row in range(2):
            for col in range(3):
                left = 10.5 + col * 10
                top = 22.5 + row * 10
                if in_round_rect(px, py, left, top, left + 7, top + 7, 1.5):
                    return tile_colours[(row + col) % 3]
        return mix(front_top, front_bottom, (py - 16.5) / 26)
    if in_round_rect(px, py, 3.5, 7.5, 20.5, 18.5, 2.5) or in_round_rect(px, py, 3.5, 11.5, 44.5, 40.5, 3.0):
        return back
    if in_round_rect(px, py, 5.0, 18.5, 46.0, 45.0, 4.0):
        return shadow + (70,)
    return None


def draw_icon(size=48, samples=4):
    rgba = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    hit = icon_sample(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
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


# --- The logo: pixel art on a fixed palette ------------------------------------------------

FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
}


def draw_logo(width=360, height=90):
    bands = 32
    top, bottom = (20, 52, 98), (46, 110, 180)
    palette = [mix(top, bottom, i / (bands - 1)) for i in range(bands)]
    WHITE, SHADOW, AMBER, AMBER_DARK, AMBER_LIGHT, TILE, TILE_LIGHT = range(bands, bands + 7)
    palette += [(255, 255, 255), (12, 30, 60), (245, 184, 58), (201, 134, 30), (252, 214, 110),
                (36, 112, 186), (90, 180, 226)]

    pixels = [[y * bands // height for _ in range(width)] for y in range(height)]

    def fill(left, top_, right, bottom_, index):
        for y in range(max(top_, 0), min(bottom_, height)):
            for x in range(max(left, 0), min(right, width)):
                pixels[y][x] = index

    def folder(left, top_, w, h):
        fill(left + 3, top_ + 3, left + w + 3, top_ + h + 3, SHADOW)  # drop shadow
        fill(left, top_, left + w // 3, top_ + 6, AMBER_DARK)  # tab
        fill(left, top_ + 4, left + w, top_ + h, AMBER_DARK)  # back
        fill(left, top_ + 9, left + w, top_ + h, AMBER)  # front
        fill(left, top_ + 9, left + w, top_ + 11, AMBER_LIGHT)  # lit edge
        for col in range(3):
            tile_left = left + 6 + col * (w - 12) // 3
            fill(tile_left, top_ + 15, tile_left + (w - 12) // 3 - 3, top_ + h - 5,
                 TILE if col % 2 == 0 else TILE_LIGHT)

    # Three folders in a diagonal, back to front.
    folder(14, 12, 44, 32)
    folder(30, 28, 44, 32)
    folder(46, 44, 44, 32)

    # The name in a 5 x 7 pixel font, five screen pixels per font pixel, with a shadow.
    scale, x0, y0 = 5, 106, 18
    for pass_index, (dx, dy, index) in enumerate(((3, 3, SHADOW), (0, 0, WHITE))):
        x = x0
        for letter in "TESSELMO":
            for gy, line in enumerate(FONT[letter]):
                for gx, cell in enumerate(line):
                    if cell == "#":
                        fill(x + gx * scale + dx, y0 + gy * scale + dy, x + (gx + 1) * scale + dx,
                             y0 + (gy + 1) * scale + dy, index)
            x += 6 * scale
    # An amber rule under the name; it stops short of the six columns the window cuts off.
    fill(x0, 64, x0 + 8 * 6 * scale - scale, 67, AMBER)

    return palette, [bytes(row) for row in pixels]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    icon = draw_icon()
    with open(os.path.join(out, "tesselmo.png"), "wb") as f:
        f.write(png_file(48, 48, 6, [b"".join(bytes(p) for p in row) for row in icon]))
    with open(os.path.join(out, "tesselmo.ico"), "wb") as f:
        f.write(ico_file(48, icon))
    palette, rows = draw_logo()
    with open(os.path.join(out, "logo.png"), "wb") as f:
        f.write(png_file(360, 90, 3, rows, palette))


if __name__ == "__main__":
    main()
