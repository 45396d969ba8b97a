#!/usr/bin/env python3
"""Draws the pictures of the stand's news and stories into teststand/fixtures/content/pictures/.

Each picture is a plain scene on a coloured ground (an office, a warehouse, a running track, a
heart, trees, a ball, a newspaper, a garland), written as a baseline JPEG beside its preview of at
most 600 px on the longest side ("...-preview.jpg"), the form the file storage answers for
"?preview=true". The news headers are 1200x675, the slides 720x1280, the story tiles 300x300 (a slide's middle); the
files of fixtures/file-storage/files.json name them. Only the standard library is used: the
rasteriser of draw_pictures.py and the small JPEG writer below.

    scripts/art/draw_news_pictures.py [output folder]
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures  # noqa: E402

draw_pictures.SS = 2
Canvas = draw_pictures.Canvas

PREVIEW_SIDE = 600

# ---- a baseline JPEG writer (4:4:4, the standard tables of the format's annex K) ----

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
          7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
          39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
            47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALUES = list(range(12))
AC_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
AC_VALUES = [0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
             0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0,
             0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A]
for run in range(1, 16):
    # The longest codes: every run with the sizes the shorter codes left out.
    first = {1: 6, 2: 5, 3: 4, 4: 3, 5: 3, 6: 3, 7: 3, 8: 3, 9: 2, 10: 2, 11: 2, 12: 2, 13: 2, 14: 1, 15: 1}[run]
    AC_VALUES += [(run << 4) | size for size in range(first, 11)]


def huffman_codes(bits, values):
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


assert len(AC_VALUES) == sum(AC_BITS) == 162 and len(set(AC_VALUES)) == 162
DC_CODES = huffman_codes(DC_BITS, DC_VALUES)
AC_CODES = huffman_codes(AC_BITS, AC_VALUES)
DCT = [[(math.sqrt(0.5) if u == 0 else 1.0) / 2 * math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)]
       for u in range(8)]


def scaled(table, quality):
    s = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [max(1, min(255, int((q * s + 50) // 100))) for q in table]


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.count += length
        while self.count >= 8:
            self.count -= 8
            byte = (self.acc >> self.count) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
        self.acc &= (1 << self.count) - 1

    def flush(self):
        if self.count:
            self.put((1 << (8 - self.count)) - 1, 8 - self.count)


def category(v):
    v = abs(v)
    n = 0
    while v:
        v >>= 1
        n += 1
    return n


def encode_block(block, quant, previous, bits):
    coefficients = [0] * 64
    if all(p == block[0] for p in block):
        # A flat block holds its mean alone (the transform's first term is 8 times it).
        coefficients[0] = int(round(block[0] * 8 / quant[0]))
    else:
        # The separable transform: rows, then columns.
        rows = [[sum(block[y * 8 + x] * DCT[u][x] for x in range(8)) for u in range(8)] for y in range(8)]
        for v in range(8):
            for u in range(8):
                value = sum(DCT[v][y] * rows[y][u] for y in range(8))
                coefficients[v * 8 + u] = int(round(value / quant[v * 8 + u]))
    dc = coefficients[0]
    diff = dc - previous
    size = category(diff)
    bits.put(*DC_CODES[size])
    if size:
        bits.put(diff if diff > 0 else diff + (1 << size) - 1, size)
    run = 0
    for k in range(1, 64):
        c = coefficients[ZIGZAG[k]]
        if c == 0:
            run += 1
            continue
        while run > 15:
            bits.put(*AC_CODES[0xF0])
            run -= 16
        size = category(c)
        bits.put(*AC_CODES[(run << 4) | size])
        bits.put(c if c > 0 else c + (1 << size) - 1, size)
        run = 0
    if run:
        bits.put(*AC_CODES[0x00])
    return dc


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def write_jpeg(path, width, height, rgb, quality=85):
    """rgb: a list of (r, g, b) bytes, row by row."""
    luma_q = scaled(LUMA_Q, quality)
    chroma_q = scaled(CHROMA_Q, quality)
    planes = ([], [], [])
    for r, g, b in rgb:
        planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
        planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
        planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    bits = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for index, (plane, quant) in enumerate(zip(planes, (luma_q, chroma_q, chroma_q))):
                block = [plane[min(by + y, height - 1) * width + min(bx + x, width - 1)]
                         for y in range(8) for x in range(8)]
                previous[index] = encode_block(block, quant, previous[index], bits)
    bits.flush()
    head = b"\xFF\xD8" + segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    head += segment(0xDB, bytes([0]) + bytes(luma_q[z] for z in ZIGZAG))
    head += segment(0xDB, bytes([1]) + bytes(chroma_q[z] for z in ZIGZAG))
    head += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    head += segment(0xC4, bytes([0x00]) + bytes(DC_BITS) + bytes(DC_VALUES))
    head += segment(0xC4, bytes([0x10]) + bytes(AC_BITS) + bytes(AC_VALUES))
    head += segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]))
    with open(path, "wb") as f:
        f.write(head + bytes(bits.out) + b"\xFF\xD9")


def pixels(c):
    """The canvas over white, as (r, g, b) bytes."""
    out = []
    for r, g, b, a in c.px:
        keep = 1.0 - a
        out.append(tuple(int(round(max(0.0, min(1.0, v + keep)) * 255)) for v in (r, g, b)))
    return out


def shrink(rgb, width, height, side):
    """A box-filtered copy whose longest side is at most `side`."""
    scale = max(width, height) / side
    if scale <= 1:
        return rgb, width, height
    w, h = int(round(width / scale)), int(round(height / scale))
    out = []
    for y in range(h):
        y0, y1 = int(y * height / h), max(int(y * height / h) + 1, int((y + 1) * height / h))
        for x in range(w):
            x0, x1 = int(x * width / w), max(int(x * width / w) + 1, int((x + 1) * width / w))
            total = [0, 0, 0]
            for yy in range(y0, y1):
                for xx in range(x0, x1):
                    p = rgb[yy * width + xx]
                    total[0] += p[0]
                    total[1] += p[1]
                    total[2] += p[2]
            n = (y1 - y0) * (x1 - x0)
            out.append(tuple(t // n for t in total))
    return out, w, h


def save(rgb, width, height, folder, name):
    write_jpeg(os.path.join(folder, name + ".jpg"), width, height, rgb)
    small, w, h = shrink(rgb, width, height, PREVIEW_SIDE)
    if (w, h) != (width, height):
        write_jpeg(os.path.join(folder, name + "-preview.jpg"), w, h, small)


# ---- the scenes ----

def ground(c, top, bottom, horizon):
    """Two flat bands: the sky above the horizon (a share of the height) and the ground below."""
    split = int(c.h * horizon)
    for y in range(c.h):
        colour = top if y < split else bottom
        a = ((colour >> 24) & 0xFF) / 255.0
        px = [((colour >> 16) & 0xFF) / 255.0 * a, ((colour >> 8) & 0xFF) / 255.0 * a, (colour & 0xFF) / 255.0 * a, a]
        for x in range(c.w):
            c.px[y * c.w + x] = list(px)


def office(c, s):
    c.rounded_rect(380 * s, 120 * s, 440 * s, 420 * s, 12 * s, 0xFF546E7A)
    for row in range(6):
        for col in range(5):
            c.rounded_rect((410 + col * 82) * s, (150 + row * 62) * s, 56 * s, 40 * s, 4 * s, 0xFFB3E5FC)
    c.rounded_rect(560 * s, 470 * s, 80 * s, 70 * s, 4 * s, 0xFF37474F)
    c.circle(1020 * s, 130 * s, 60 * s, 0xFFFFCA28)


def warehouse(c, s):
    c.polygon([(300 * s, 260 * s), (600 * s, 140 * s), (900 * s, 260 * s)], 0xFF8D6E63)
    c.rounded_rect(320 * s, 260 * s, 560 * s, 280 * s, 6 * s, 0xFFBCAAA4)
    for i in range(3):
        c.rounded_rect((380 + i * 170) * s, 360 * s, 120 * s, 180 * s, 4 * s, 0xFF6D4C41)
    for i, x in enumerate((120, 200, 160)):
        c.rounded_rect(x * s, (450 - (i == 2) * 80) * s, 80 * s, 80 * s, 4 * s, 0xFFFFB74D)


def track(c, s):
    for lane in range(4):
        c.ring(600 * s, 700 * s, (560 - lane * 60) * s, 8 * s, 0xFFFFFFFF)
    c.circle(520 * s, 250 * s, 30 * s, 0xFF1565C0)
    c.line(520 * s, 280 * s, 500 * s, 400 * s, 24 * s, 0xFF1565C0)
    c.line(500 * s, 400 * s, 440 * s, 500 * s, 18 * s, 0xFF1565C0)
    c.line(500 * s, 400 * s, 580 * s, 480 * s, 18 * s, 0xFF1565C0)
    c.line(515 * s, 310 * s, 590 * s, 350 * s, 14 * s, 0xFF1565C0)
    c.line(515 * s, 310 * s, 450 * s, 360 * s, 14 * s, 0xFF1565C0)


def heart(c, s):
    c.circle(530 * s, 280 * s, 110 * s, 0xFFE53935)
    c.circle(670 * s, 280 * s, 110 * s, 0xFFE53935)
    c.polygon([(428 * s, 320 * s), (772 * s, 320 * s), (600 * s, 540 * s)], 0xFFE53935)
    c.line(520 * s, 250 * s, 560 * s, 230 * s, 16 * s, 0x66FFFFFF)


def trees(c, s):
    for i, x in enumerate((160, 330, 500, 670)):
        h = 220 + (i % 2) * 60
        c.rounded_rect((x - 12) * s, (900 - h) * s, 24 * s, (h + 20) * s, 6 * s, 0xFF6D4C41)
        c.circle(x * s, (900 - h) * s, 90 * s, 0xFF2E7D32 if i % 2 else 0xFF43A047)


def ball(c, s):
    c.line(60 * s, 760 * s, 660 * s, 760 * s, 8 * s, 0xFFFFFFFF)
    c.circle(360 * s, 560 * s, 150 * s, 0xFFFFFFFF)
    c.ring(360 * s, 560 * s, 150 * s, 10 * s, 0xFF1565C0)
    c.line(230 * s, 490 * s, 490 * s, 630 * s, 10 * s, 0xFF1565C0)
    c.line(250 * s, 650 * s, 470 * s, 470 * s, 10 * s, 0xFF1565C0)


def newspaper(c, s):
    c.rounded_rect(140 * s, 380 * s, 440 * s, 520 * s, 14 * s, 0xFFFFFFFF)
    c.rounded_rect(180 * s, 420 * s, 360 * s, 60 * s, 6 * s, 0xFF263238)
    c.rounded_rect(180 * s, 510 * s, 170 * s, 140 * s, 6 * s, 0xFF90A4AE)
    for i in range(8):
        c.rounded_rect((370 if i < 4 else 180) * s, (515 + i * 36) * s, (170 if i < 4 else 360) * s, 14 * s,
                       7 * s, 0xFFB0BEC5)


def garland(c, s):
    c.line(40 * s, 300 * s, 680 * s, 360 * s, 6 * s, 0xFF455A64)
    colours = [0xFFE53935, 0xFFFFCA28, 0xFF42AB44, 0xFF1E88E5]
    for i in range(8):
        x = 80 + i * 80
        c.circle(x * s, (310 + i * 6 + 40) * s, 26 * s, colours[i % 4])
    c.circle(360 * s, 760 * s, 120 * s, 0xFFFFCA28)
    c.polygon([(360 * s, 600 * s), (460 * s, 900 * s), (260 * s, 900 * s)], 0xFF42AB44)


# (file name, sky, ground, the horizon's share of the height, scene)
NEWS = [
    ("news1", 0xFFBBDEFB, 0xFF90A4AE, 0.8, office),
    ("news2", 0xFFFFF3E0, 0xFFBDBDBD, 0.8, warehouse),
    ("news3", 0xFFC8E6C9, 0xFFD84315, 0.55, track),
    ("news4", 0xFFFCE4EC, 0xFFF8BBD0, 0.85, heart),
]
SLIDES = [
    ("slide1", 0xFFB3E5FC, 0xFF81C784, 0.7, trees),
    ("slide2", 0xFF283593, 0xFF2E7D32, 0.6, ball),
    ("slide3", 0xFFECEFF1, 0xFFCFD8DC, 0.65, newspaper),
    ("slide4", 0xFF1A237E, 0xFF3949AB, 0.75, garland),
]
TILES = ["tile-volunteering", "tile-competitions", "tile-news", "tile-events"]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "teststand", "fixtures", "content", "pictures")
    os.makedirs(out, exist_ok=True)
    for name, sky, earth, horizon, scene in NEWS:
        c = Canvas(1200, 675)
        ground(c, sky, earth, horizon)
        scene(c, 1.0)
        save(pixels(c), c.w, c.h, out, name)
    for (name, sky, earth, horizon, scene), tile in zip(SLIDES, TILES):
        c = Canvas(720, 1280)
        ground(c, sky, earth, horizon)
        scene(c, 1.0)
        rgb = pixels(c)
        save(rgb, c.w, c.h, out, name)
        # A story's tile: the slide's middle square, shrunk.
        square = rgb[280 * 720:1000 * 720]
        small, w, h = shrink(square, 720, 720, 300)
        write_jpeg(os.path.join(out, tile + ".jpg"), w, h, small)


if __name__ == "__main__":
    main()
