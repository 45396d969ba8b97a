#!/usr/bin/env python3
"""Draws the photos of the stand's ads into teststand/fixtures/billboards/photos/.

Each photo is a plain still life of the thing an ad offers (a bicycle, a sofa, books, ...) on a
coloured ground, 320x180; the ads name them by number. Only the standard library is used.

    scripts/art/draw_billboard_photos.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures  # noqa: E402

draw_pictures.SS = 2
Canvas = draw_pictures.Canvas

W, H = 320, 180
GROUNDS = [0xFFDCE8F5, 0xFFF5E6D3, 0xFFE3F2E4, 0xFFF3E5F5, 0xFFFFF3CD, 0xFFE0F7FA, 0xFFECEFF1, 0xFFFCE4EC]
INKS = [0xFF1565C0, 0xFF6D4C41, 0xFF2E7D32, 0xFF6A1B9A, 0xFFEF6C00, 0xFF00838F, 0xFF455A64, 0xFFC2185B]


def ground(c, colour):
    c.fill(lambda x, y: True, (0, 0, W, H), colour)
    c.fill(lambda x, y: y > H * 0.72, (0, H * 0.72, W, H), 0x22000000)


def bicycle(c, ink):
    for cx in (100, 220):
        c.ring(cx, 120, 38, 6, ink)
    c.line(100, 120, 150, 70, 6, ink)
    c.line(150, 70, 220, 120, 6, ink)
    c.line(150, 70, 200, 70, 6, ink)
    c.line(160, 120, 100, 120, 6, ink)
    c.line(160, 120, 150, 70, 6, ink)


def sofa(c, ink):
    c.rounded_rect(70, 70, 180, 60, 14, ink)
    c.rounded_rect(55, 90, 30, 55, 10, ink)
    c.rounded_rect(235, 90, 30, 55, 10, ink)
    c.rounded_rect(85, 100, 150, 35, 8, 0x33FFFFFF)


def books(c, ink):
    for i, h in enumerate((90, 110, 80, 100, 95)):
        c.rounded_rect(90 + i * 30, 140 - h, 24, h, 3, ink if i % 2 == 0 else 0xFF8D6E63)


def lamp(c, ink):
    c.polygon([(130, 50), (190, 50), (210, 95), (110, 95)], ink)
    c.line(160, 95, 160, 140, 6, 0xFF455A64)
    c.rounded_rect(125, 138, 70, 10, 4, 0xFF455A64)


def plant(c, ink):
    c.rounded_rect(135, 110, 50, 45, 6, 0xFF8D6E63)
    for angle in (-60, -30, 0, 30, 60):
        a = math.radians(angle - 90)
        c.line(160, 110, 160 + 55 * math.cos(a), 110 + 55 * math.sin(a), 10, ink)


def boxes(c, ink):
    c.rounded_rect(90, 90, 80, 60, 4, 0xFFBCAAA4)
    c.rounded_rect(170, 70, 70, 80, 4, 0xFFA1887F)
    c.line(90, 110, 170, 110, 3, ink)
    c.line(170, 95, 240, 95, 3, ink)


SUBJECTS = [bicycle, sofa, books, lamp, plant, boxes]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "teststand", "fixtures", "billboards", "photos")
    for n in range(24):
        c = Canvas(W, H)
        ground(c, GROUNDS[n % len(GROUNDS)])
        SUBJECTS[n % len(SUBJECTS)](c, INKS[(n // len(SUBJECTS) + n) % len(INKS)])
        c.save(os.path.join(out, "photo%02d.png" % (n + 1)))


if __name__ == "__main__":
    main()
