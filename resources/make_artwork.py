#!/usr/bin/env python3
"""Draws Purlex's artwork: the two window backgrounds, the 16-colour icon and its larger PNGs.

Plain Python, no imaging library: every picture is a function from a point to a colour,
sampled 4 x 4 times a pixel so that edges stay smooth. Run it from anywhere; it writes next
to itself. The output is committed, so the build never needs Python.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def over(base, colour, alpha):
    return mix(base, colour, alpha)


# --- the coin, shared by the icon and both pictures -------------------------------------

GOLD_DARK = (150, 92, 10)
GOLD = (232, 170, 30)
GOLD_LIGHT = (255, 226, 110)
GOLD_SHINE = (255, 248, 200)
INK = (120, 66, 0)


def coin(x, y, cx, cy, r):
    """Colour and coverage of a coin of radius r at (cx, cy): rim, face and an embossed P."""
    dx, dy = (x - cx) / r, (y - cy) / r
    d = math.hypot(dx, dy)
    if d > 1.0:
        return None
    # Light comes from the top left.
    light = 0.5 - 0.5 * (dx * 0.6 + dy * 0.8)
    if d > 0.82:
        return mix(GOLD_DARK, GOLD, light * 1.2)
    if d > 0.76:
        return mix(GOLD_DARK, GOLD_DARK, 0)
    face = mix(GOLD, GOLD_LIGHT, light)
    # The P: a stem and a bowl, raised from the face.
    stem = -0.34 <= dx <= -0.12 and -0.50 <= dy <= 0.52
    bowl_d = math.hypot(dx + 0.02, dy + 0.18)
    bowl = 0.14 <= bowl_d <= 0.36 and dx >= -0.12
    top = -0.12 <= dx <= -0.02 and (-0.54 <= dy <= -0.32)
    mid = -0.12 <= dx <= -0.02 and (-0.04 <= dy <= 0.18)
    if stem or bowl or top or mid:
        return mix(INK, GOLD_DARK, light)
    # A soft shine on the upper left of the face.
    shine = math.exp(-((dx + 0.35) ** 2 + (dy + 0.40) ** 2) * 9.0)
    return mix(face, GOLD_SHINE, shine * 0.8)


# --- pictures -----------------------------------------------------------------------------

def main_background(x, y):
    """Night over rolling hills, with a heap of coins on the right."""
    sky = mix((26, 20, 74), (96, 58, 140), y / 150.0)
    # Stars, placed by a fixed hash so the picture is the same every time.
    cell_x, cell_y = int(x // 9), int(y // 9)
    h = (cell_x * 73856093 ^ cell_y * 19349663) & 0xFFFF
    if h % 7 == 0 and y < 130:
        sx = cell_x * 9 + (h >> 4) % 9
        sy = cell_y * 9 + (h >> 8) % 9
        dist = math.hypot(x - sx - 0.5, y - sy - 0.5)
        sky = over(sky, (255, 250, 220), max(0.0, 1.0 - dist / 1.1) * (0.4 + (h % 5) / 8))
    # A moon in the top left corner.
    moon = math.hypot(x - 30, y - 30)
    if moon < 16:
        sky = mix((255, 244, 200), (235, 220, 170), (x - 20) / 30.0)
        if math.hypot(x - 36, y - 26) < 13:
            sky = mix((26, 20, 74), (96, 58, 140), y / 150.0)
    colour = sky
    far = 150 + 12 * math.sin(x / 23.0) + 6 * math.sin(x / 9.0 + 1.0)
    near = 180 + 10 * math.sin(x / 31.0 + 2.0)
    if y > far:
        colour = mix((40, 70, 92), (28, 50, 70), (y - far) / 40.0)
    if y > near:
        colour = mix((34, 96, 60), (18, 58, 36), (y - near) / 40.0)
    # A heap of coins standing on the near hill.
    for cx, cy, r in ((214, 190, 16), (188, 196, 14), (236, 200, 12), (200, 170, 15),
                      (226, 168, 13), (212, 148, 14)):
        c = coin(x, y, cx, cy, r)
        if c is not None:
            colour = c
    return colour


FONT = {
    # 5 x 7 capitals, one string a row.
    'P': ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    'U': ["1...1", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
    'R': ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    'L': ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    'E': ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    'X': ["1...1", "1...1", ".1.1.", "..1..", ".1.1.", "1...1", "1...1"],
}


def text_mask(text, left, top, scale):
    """A function telling whether a point lies on the text drawn at that place and scale."""
    def inside(x, y):
        col = int((x - left) // scale)
        row = int((y - top) // scale)
        if row < 0 or row >= 7 or col < 0:
            return False
        letter, at = divmod(col, 6)
        if letter >= len(text) or at == 5:
            return False
        return FONT[text[letter]][row][at] == '1'
    return inside


TITLE = text_mask("PURLEX", 128 - (6 * 6 * 4 - 4) / 2, 16, 4)
SHADOW = text_mask("PURLEX", 128 - (6 * 6 * 4 - 4) / 2 + 2, 18, 4)


def about_background(x, y):
    """Dawn over the sea: a rising coin for a sun, the name above it."""
    colour = mix((255, 190, 120), (250, 120, 110), (y - 20) / 110.0)
    colour = mix((120, 110, 200), colour, y / 60.0)
    horizon = 168
    if y > horizon:
        depth = (y - horizon) / 52.0
        colour = mix((70, 90, 170), (30, 40, 100), depth)
        # Glints of the sun on the water.
        row = int(y - horizon) // 4
        half_width = (46 - depth * 26) * (0.55 + 0.45 * math.sin(row * 2.3))
        if (y - horizon) % 4 < 1.5 and abs(x - 128 - 6 * math.sin(row * 1.1)) < half_width:
            colour = mix(colour, GOLD_LIGHT, 0.75 - depth * 0.4)
    else:
        c = coin(x, y, 128, 172, 48)
        if c is not None:
            colour = c
        else:
            glow = math.hypot(x - 128, y - 172) - 48
            colour = mix(colour, (255, 230, 150), max(0.0, 1.0 - glow / 30.0) * 0.5)
    if SHADOW(x, y):
        colour = mix(colour, (90, 40, 40), 0.7)
    if TITLE(x, y):
        colour = mix((255, 252, 235), (255, 214, 90), (y - 16) / 28.0)
    return colour


def render(width, height, paint):
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            total = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = paint(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    for i in range(3):
                        total[i] += c[i]
            row.append(tuple(int(round(t / SAMPLES ** 2)) for t in total))
        pixels.append(row)
    return pixels


def render_icon(size):
    """RGBA pixels of the coin filling a square of `size`."""
    pixels = []
    r = size * 0.47
    for y in range(size):
        row = []
        for x in range(size):
            total = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = coin(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES,
                             size / 2, size / 2, r)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += c[i]
            if covered:
                rgb = tuple(int(round(t / covered)) for t in total)
                row.append(rgb + (int(round(255 * covered / SAMPLES ** 2)),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


# --- file formats -------------------------------------------------------------------------

def write_bmp(path, pixels):
    """A bottom-up Windows bitmap: 24-bit for RGB pixels, 32-bit (the fourth byte alpha) for RGBA."""
    height, width = len(pixels), len(pixels[0])
    depth = 8 * len(pixels[0][0])
    stride = (width * depth // 8 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for pixel in row:
            line += bytes((pixel[2], pixel[1], pixel[0]) + tuple(pixel[3:]))
        body += line + bytes(stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, depth, 0, len(body), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + body)


# Sixteen colours for the small icon: the coin's golds and browns, and black.
ICON_PALETTE = [
    (0, 0, 0), (120, 66, 0), (150, 92, 10), (176, 110, 14), (200, 132, 20), (220, 152, 26),
    (232, 170, 30), (240, 186, 52), (246, 200, 74), (252, 214, 94), (255, 226, 110),
    (255, 236, 150), (255, 248, 200), (90, 50, 0), (170, 120, 40), (255, 255, 255),
]


def nearest(colour):
    return min(range(16), key=lambda i: sum((colour[c] - ICON_PALETTE[i][c]) ** 2
                                             for c in range(3)))


def to_sixteen_colours(rgba):
    """The icon as palette indices and a transparency mask (True where transparent)."""
    indices = [[nearest(p[:3]) if p[3] >= 128 else 0 for p in row] for row in rgba]
    mask = [[p[3] < 128 for p in row] for row in rgba]
    return indices, mask


def write_ico(path, indices, mask):
    """A single 32 x 32, 4-bit icon with its AND mask."""
    size = len(indices)
    xor = bytearray()
    for row in reversed(indices):
        for x in range(0, size, 2):
            xor.append(row[x] << 4 | row[x + 1])
    andmask = bytearray()
    for row in reversed(mask):
        bits = 0
        line = bytearray()
        for x, transparent in enumerate(row):
            bits = bits << 1 | int(transparent)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        andmask += line + bytes((4 - len(line) % 4) % 4)
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in ICON_PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, len(xor) + len(andmask),
                       0, 0, 16, 0)
    image = info + palette + xor + andmask
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4,
                                                          len(image), 6 + 16)
    with open(path, 'wb') as out:
        out.write(directory + image)


def write_png(path, rgba):
    height, width = len(rgba), len(rgba[0])
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in rgba)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b'\x89PNG\r\n\x1a\n' +
           chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as out:
        out.write(png)


def main():
    write_bmp(os.path.join(HERE, 'main.bmp'), render(256, 220, main_background))
    write_bmp(os.path.join(HERE, 'about.bmp'), render(256, 220, about_background))

    indices, mask = to_sixteen_colours(render_icon(32))
    write_ico(os.path.join(HERE, 'purlex.ico'), indices, mask)
    # The 32-pixel PNG is the 16-colour icon itself; larger sizes draw the coin afresh.
    small = [[(0, 0, 0, 0) if mask[y][x] else ICON_PALETTE[indices[y][x]] + (255,)
              for x in range(32)] for y in range(32)]
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    write_png(os.path.join(HERE, 'icons', 'purlex-32.png'), small)
    for size in (48, 64, 128, 256):
        write_png(os.path.join(HERE, 'icons', 'purlex-%d.png' % size), render_icon(size))
    # The window's own icons, in the form the program reads without an image decoder.
    write_bmp(os.path.join(HERE, 'icons', 'purlex-32.bmp'), small)
    write_bmp(os.path.join(HERE, 'icons', 'purlex-64.bmp'), render_icon(64))


if __name__ == '__main__':
    main()
