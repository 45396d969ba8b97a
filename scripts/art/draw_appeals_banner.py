#!/usr/bin/env python3
"""Draws the home page's appeals banner into
app/zanth_common/assets/images/banners/appeals_banner.txt: a PNG picture in Base64, as the home
page reads it.

A wide card (2.725:1) of the section "От первого лица": a deep green field brightening to the
right; on the left a portrait, a person's silhouette in a light ring; on the right a speech
bubble whose tail points at the portrait, holding a large quotation mark and a handwritten
signature. Nothing on it reads as a placeholder of text (no bars, no empty disc). Plain shapes
computed with the standard library, each pixel sampled 4 x 4 times for smooth edges, so that the
repository holds their source; run this script again after changing the picture and commit the
text it writes.

    scripts/art/draw_appeals_banner.py [output file]
"""
import base64
import math
import os
import struct
import sys
import zlib

WIDTH = 654
HEIGHT = 240
SAMPLES = 4

DEEP = (0x1F, 0x6E, 0x3A)
BRIGHT = (0x5C, 0xC4, 0x5E)
PAPER = (0xF4, 0xFA, 0xF2)
INK = (0x2E, 0x8B, 0x45)
FIGURE = (0x3F, 0x9E, 0x52)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def in_round_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def in_quote_mark(x, y, cx, cy):
    """One comma of a quotation mark: a round head with a tail curling up to the right."""
    if (x - cx) ** 2 + (y - cy) ** 2 <= 15 ** 2:
        return True
    # The tail: a band between two circles, above and left of the head.
    d = math.hypot(x - (cx + 16), y - (cy + 2))
    return 24 <= d <= 32 and x < cx + 12 and y < cy and x > cx - 14


# The signature: a wavy stroke under the quotation.
def signature_distance(x, y):
    if x < 420 or x > 580:
        return 99
    t = (x - 420) / 160
    wave = 142 + 9 * math.sin(t * math.pi * 3.2) * (1 - 0.5 * t) - 6 * t
    return abs(y - wave)


def colour_at(x, y):
    t = x / (WIDTH - 1)
    colour = mix(DEEP, BRIGHT, t * 0.8 + (y / HEIGHT) * 0.2)
    # The portrait: a light ring and the person's silhouette inside it.
    d = math.hypot(x - 140, y - 120)
    if d <= 86:
        colour = mix(colour, PAPER, 0.92)
        head = math.hypot(x - 140, y - 96) <= 28
        shoulders = ((x - 140) / 56) ** 2 + ((y - 190) / 62) ** 2 <= 1 and d <= 80
        if head or shoulders:
            colour = FIGURE
    elif d <= 92:
        colour = mix(colour, PAPER, 0.35)
    # The speech bubble and its tail towards the portrait.
    if in_round_rect(x, y, 272, 44, 620, 188, 28) or in_triangle(x, y, (300, 160), (338, 186), (236, 204)):
        colour = (0xFF, 0xFF, 0xFF)
        if in_quote_mark(x, y, 330, 104) or in_quote_mark(x, y, 372, 104):
            colour = INK
        elif signature_distance(x, y) <= 2.6:
            colour = INK
    return colour


def pixel(x, y):
    total = [0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
            for i in range(3):
                total[i] += c[i]
    n = SAMPLES * SAMPLES
    return tuple(int(round(v / n)) for v in total)


def png():
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "app/zanth_common/assets/images/banners/appeals_banner.txt")
    with open(out, "wb") as f:
        f.write(base64.b64encode(png()))
        f.write(b"\n")


if __name__ == "__main__":
    main()
