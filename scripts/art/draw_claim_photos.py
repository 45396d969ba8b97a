#!/usr/bin/env python3
"""Draws the photos attached to the stand's claims into teststand/fixtures/claims/pictures/.

A photo an employee took of the trouble he reports: "monitor.jpg" is a dark desk monitor beside
a lit one, on a desk under an office wall, 800x600 with its preview. The files of
fixtures/file-storage/files.json name them. Only the standard library is used, through the
rasteriser and the JPEG writer of draw_news_pictures.py.

    scripts/art/draw_claim_photos.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_news_pictures as news  # noqa: E402


def monitor(c):
    news.ground(c, 0xFFE8EAED, 0xFFA1887F, 0.72)
    # Two monitors on their stands: the left one dark, the right one showing a desktop.
    for x, lit in ((150, False), (440, True)):
        c.rounded_rect(x + 95, 330, 20, 90, 4, 0xFF37474F)
        c.rounded_rect(x + 55, 412, 100, 16, 6, 0xFF37474F)
        c.rounded_rect(x, 140, 210, 200, 10, 0xFF263238)
        c.rounded_rect(x + 10, 150, 190, 170, 4, 0xFF4FC3F7 if lit else 0xFF101418)
        if lit:
            for row in range(3):
                c.rounded_rect(x + 24, 166 + row * 40, 26, 26, 4, 0xFFFFFFFF)
    # The cable that is not plugged in.
    c.line(255, 430, 330, 520, 6, 0xFF212121)
    c.rounded_rect(322, 512, 26, 16, 3, 0xFF455A64)
    c.rounded_rect(300, 470, 200, 40, 8, 0xFF546E7A)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "teststand", "fixtures", "claims", "pictures")
    os.makedirs(out, exist_ok=True)
    c = news.Canvas(800, 600)
    monitor(c)
    news.save(news.pixels(c), c.w, c.h, out, "monitor")


if __name__ == "__main__":
    main()
