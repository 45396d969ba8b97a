#!/usr/bin/env python3
"""Draws the sign-in pages' illustration, app/zanth_common/assets/images/desktop/login_illustration2.jpg.

The wide sign-in, code, lock and finish pages show it in their left half, cropped to cover it.
Plain shapes in the theme's colours on the rasteriser of draw_pictures.py, written as a baseline
JPEG by the small encoder below (standard library only). Run it again after a change and commit
the picture it writes:

    scripts/art/draw_login_illustration.py [output file]
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, GREEN, GREEN_DARK, GREEN_PALE, GREY_LINE, WHITE  # noqa: E402

WIDTH = 640
HEIGHT = 720
QUALITY = 90

SKY_TOP = (0xF1, 0xF8, 0xF1)
SKY_BOTTOM = (0xD4, 0xEC, 0xD5)
LEAF = 0xFF66BB6A
LEAF_DARK = 0xFF388E3C
POT = 0xFFB0BEC5


def background(c):
    """A vertical wash from the top colour to the bottom one, opaque."""
    for y in range(c.h):
        t = y / (c.h - 1)
        rgb = [(a + (b - a) * t) / 255.0 for a, b in zip(SKY_TOP, SKY_BOTTOM)]
        for x in range(c.w):
            c.px[y * c.w + x] = [rgb[0], rgb[1], rgb[2], 1.0]


def leaf(c, x0, y0, angle, length, width, argb):
    """A pointed leaf from its stalk end, as a polygon of two arcs."""
    points = []
    steps = 14
    for side in (1, -1):
        rng = range(steps + 1) if side == 1 else range(steps, -1, -1)
        for i in rng:
            t = i / steps
            along = t * length
            across = side * math.sin(t * math.pi) * width / 2
            points.append((x0 + along * math.cos(angle) - across * math.sin(angle),
                           y0 + along * math.sin(angle) + across * math.cos(angle)))
    c.polygon(points, argb)


def draw(c):
    background(c)
    # Soft discs behind the scene.
    c.circle(330, 330, 250, 0x66FFFFFF)
    c.circle(520, 120, 70, 0x55FFFFFF)
    c.circle(110, 610, 90, 0x44FFFFFF)

    # A tablet with the PIN lock on it.
    c.rounded_rect(196, 150, 260, 380, 28, 0x22000000)
    c.rounded_rect(188, 140, 260, 380, 28, 0xFF37474F)
    c.rounded_rect(200, 164, 236, 332, 16, WHITE)
    # The padlock: shackle and body.
    c.ring(318, 262, 38, 12, GREEN_DARK)
    c.rounded_rect(268, 262, 100, 84, 14, GREEN)
    c.circle(318, 296, 10, WHITE)
    c.rounded_rect(314, 298, 8, 24, 4, WHITE)
    # Five circles of the code, three typed.
    for i in range(5):
        colour = GREEN if i < 3 else GREY_LINE
        c.circle(262 + i * 28, 392, 9, colour)
    # The sign-in button and a line of text.
    c.rounded_rect(236, 432, 164, 36, 18, GREEN)
    c.line(262, 450, 374, 450, 6, 0xCCFFFFFF)

    # Message bubbles beside it: the messenger.
    c.rounded_rect(430, 210, 150, 64, 20, WHITE)
    c.polygon([(446, 268), (470, 268), (440, 292)], WHITE)
    for i, width in enumerate((104, 72)):
        c.line(452, 232 + i * 20, 452 + width, 232 + i * 20, 7, GREY_LINE)
    c.rounded_rect(60, 330, 140, 58, 20, GREEN_PALE)
    c.polygon([(176, 382), (196, 382), (202, 404)], GREEN_PALE)
    for i, width in enumerate((92, 60)):
        c.line(82, 350 + i * 18, 82 + width, 350 + i * 18, 7, 0xFF9CCC9E)

    # A plant in a pot in the lower left corner.
    for angle, length, width, colour in ((-2.0, 130, 44, LEAF), (-1.2, 150, 48, LEAF_DARK),
                                         (-1.6, 170, 46, LEAF), (-2.5, 110, 40, LEAF_DARK),
                                         (-0.7, 120, 40, LEAF)):
        leaf(c, 130, 600, angle, length, width, colour)
    c.polygon([(84, 596), (176, 596), (164, 690), (96, 690)], POT)
    c.rounded_rect(78, 586, 104, 20, 6, 0xFF90A4AE)

    # A few sparkles.
    for x, y, r in ((560, 420, 6), (96, 150, 8), (480, 620, 5), (250, 80, 5)):
        c.circle(x, y, r, 0xFFFFFFFF)


# --- A baseline JPEG encoder: 4:4:4, the standard quantisation tables, canonical Huffman codes
# --- built from the picture's own symbol counts.

LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
            47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32


def zigzag_order():
    order = []
    for s in range(15):
        cells = [(y, s - y) for y in range(8) if 0 <= s - y < 8]
        if s % 2 == 0:
            cells.reverse()
        order.extend(y * 8 + x for y, x in cells)
    return order


ZIGZAG = zigzag_order()
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1.0) for x in range(8)]
       for u in range(8)]


def scaled_table(base, quality):
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, int((q * scale + 50) / 100))) for q in base]


def fdct_quantise(block, table):
    """The block (64 level-shifted samples, rows) to its quantised coefficients in zigzag order."""
    rows = []
    for y in range(8):
        r = block[y * 8:y * 8 + 8]
        rows.append([sum(r[x] * COS[u][x] for x in range(8)) for u in range(8)])
    out = [0] * 64
    for u in range(8):
        column = [rows[y][u] for y in range(8)]
        for v in range(8):
            out[v * 8 + u] = sum(column[y] * COS[v][y] for y in range(8)) / 4
    return [int(round(out[i] / table[i])) for i in ZIGZAG]


def category(value):
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


def symbols_of(coefficients, previous_dc):
    """(dc symbol, dc bits), [(ac symbol, size, bits)] of one block."""
    size, bits = category(coefficients[0] - previous_dc)
    dc = (size, size, bits)
    ac = []
    run = 0
    last = max([i for i in range(1, 64) if coefficients[i]] or [0])
    for i in range(1, last + 1):
        value = coefficients[i]
        if value == 0:
            run += 1
            continue
        while run > 15:
            ac.append((0xF0, 0, 0))
            run -= 16
        size, bits = category(value)
        ac.append(((run << 4) | size, size, bits))
        run = 0
    if last < 63:
        ac.append((0x00, 0, 0))
    return dc, ac


def huffman_lengths(counts):
    """Code lengths (at most 16, none all ones) for the symbols counted, by the classic procedure."""
    freq = dict(counts)
    freq[256] = 1  # reserves the all-ones code
    size = {s: 0 for s in freq}
    others = {s: None for s in freq}
    live = dict(freq)
    while len(live) > 1:
        a = min(live, key=lambda s: (live[s], -s))
        fa = live.pop(a)
        b = min(live, key=lambda s: (live[s], -s))
        live[b] += fa
        for chain_start in (a, b):
            s = chain_start
            while True:
                size[s] += 1
                if others[s] is None:
                    break
                s = others[s]
        s = b
        while others[s] is not None:
            s = others[s]
        others[s] = a
    bits = [0] * 33
    for s, length in size.items():
        bits[length] += 1
    for i in range(32, 16, -1):
        while bits[i] > 0:
            j = i - 2
            while bits[j] == 0:
                j -= 1
            bits[i] -= 2
            bits[i - 1] += 1
            bits[j + 1] += 2
            bits[j] -= 1
    i = 16
    while bits[i] == 0:
        i -= 1
    bits[i] -= 1  # drop the reserved code
    # Hand the lengths back in order of frequency, shortest first.
    by_freq = sorted(counts, key=lambda s: (-counts[s], s))
    lengths = {}
    k = 0
    for length in range(1, 17):
        for _ in range(bits[length]):
            lengths[by_freq[k]] = length
            k += 1
    return lengths, bits[1:17]


def canonical_codes(lengths):
    codes = {}
    code = 0
    ordered = sorted(lengths, key=lambda s: (lengths[s], s))
    previous = 0
    for s in ordered:
        code <<= lengths[s] - previous
        previous = lengths[s]
        codes[s] = (code, lengths[s])
        code += 1
    return codes, ordered


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        self.acc = (self.acc << count) | (value & ((1 << count) - 1))
        self.n += count
        while self.n >= 8:
            self.n -= 8
            byte = (self.acc >> self.n) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def encode_jpeg(width, height, rgb, quality):
    tables = [scaled_table(LUMA_Q, quality), scaled_table(CHROMA_Q, quality)]
    planes = [[0.0] * (width * height) for _ in range(3)]
    for i, (r, g, b) in enumerate(rgb):
        planes[0][i] = 0.299 * r + 0.587 * g + 0.114 * b - 128
        planes[1][i] = -0.168736 * r - 0.331264 * g + 0.5 * b
        planes[2][i] = 0.5 * r - 0.418688 * g - 0.081312 * b
    blocks = []  # per MCU: three coefficient lists
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            mcu = []
            for c in range(3):
                plane = planes[c]
                block = [plane[(by + y) * width + bx + x] for y in range(8) for x in range(8)]
                mcu.append(fdct_quantise(block, tables[0 if c == 0 else 1]))
            blocks.append(mcu)
    # Symbols, counted per table: 0 luma, 1 chroma.
    coded = []
    previous = [0, 0, 0]
    dc_counts = [{}, {}]
    ac_counts = [{}, {}]
    for mcu in blocks:
        row = []
        for c in range(3):
            t = 0 if c == 0 else 1
            dc, ac = symbols_of(mcu[c], previous[c])
            previous[c] = mcu[c][0]
            dc_counts[t][dc[0]] = dc_counts[t].get(dc[0], 0) + 1
            for symbol, _, _ in ac:
                ac_counts[t][symbol] = ac_counts[t].get(symbol, 0) + 1
            row.append((t, dc, ac))
        coded.append(row)
    huffman = []
    dht = b""
    for kind, counts in ((0, dc_counts), (1, ac_counts)):
        for t in (0, 1):
            lengths, bits = huffman_lengths(counts[t])
            codes, ordered = canonical_codes(lengths)
            huffman.append(codes)
            dht += bytes([(kind << 4) | t]) + bytes(bits) + bytes(ordered)
    dc_codes = huffman[0:2]
    ac_codes = huffman[2:4]
    writer = BitWriter()
    for row in coded:
        for t, dc, ac in row:
            code, length = dc_codes[t][dc[0]]
            writer.put(code, length)
            if dc[1]:
                writer.put(dc[2], dc[1])
            for symbol, size, bits in ac:
                code, length = ac_codes[t][symbol]
                writer.put(code, length)
                if size:
                    writer.put(bits, size)
    writer.flush()

    data = b"\xFF\xD8"
    data += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for t in (0, 1):
        data += segment(0xDB, bytes([t]) + bytes(tables[t][i] for i in ZIGZAG))
    data += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) +
                    bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    data += segment(0xC4, dht)
    data += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    data += bytes(writer.out) + b"\xFF\xD9"
    return data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "app", "zanth_common", "assets", "images", "desktop", "login_illustration2.jpg")
    c = Canvas(WIDTH, HEIGHT)
    draw(c)
    rgb = []
    for r, g, b, a in c.px:
        if a > 0:
            r, g, b = r / a, g / a, b / a
        rgb.append(tuple(max(0.0, min(1.0, v)) * 255 for v in (r, g, b)))
    data = encode_jpeg(WIDTH, HEIGHT, rgb, QUALITY)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
