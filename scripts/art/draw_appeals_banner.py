#!/usr/bin/env python3
"""Draws the home page's appeals banner into
app/zanth_common/assets/images/banners/appeals_banner.txt: a PNG picture in Base64, as the home
page reads it.

A wide card (2.725:1) of the section "От первого лица": a deep green field brightening to the
right, a soft light disc on the left where a portrait would stand, and three pale bars on the
right standing for a quotation. Plain shapes computed with the standard library, so that the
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


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def pixel(x, y):
    t = x / (WIDTH - 1)
    colour = mix((0x1F, 0x6E, 0x3A), (0x5C, 0xC4, 0x5E), t * 0.8 + (y / HEIGHT) * 0.2)
    # The portrait's light disc, soft at its edge.
    d = math.hypot(x - 150, y - 120)
    if d < 92:
        colour = mix(colour, (0xF4, 0xFA, 0xF2), min(1.0, (92 - d) / 6) * 0.85)
    # Three bars of a quotation.
    for i, (top, length) in enumerate(((78, 300), (114, 260), (150, 190))):
        if 300 <= x <= 300 + length and top <= y <= top + 16:
            colour = mix(colour, (0xFF, 0xFF, 0xFF), 0.75 if i == 0 else 0.55)
    return colour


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
