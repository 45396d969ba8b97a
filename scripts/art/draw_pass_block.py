#!/usr/bin/env python3
"""Draws the pass blocking page's header into app/zanth_common/assets/images/pages/.

An employee's pass on its lanyard with a closed padlock over it, on a pale band: the 540x164 header
the company pages share. Drawn with the kit's rasteriser (draw_pictures.Canvas); run again after a
change and commit the PNG it writes.

    scripts/art/draw_pass_block.py [output folder]
"""
import os
import sys

from draw_pictures import GREEN, GREEN_DARK, GREEN_PALE, GREY_LINE, WHITE, Canvas

RED = 0xFFE53935
RED_PALE = 0xFFFDE3E3
SKY = 0xFFE8F5E9


def pass_card(c, x, y, w, h):
    """A pass turned upright: a photo square, the holder's lines and a strip for the reader."""
    c.rounded_rect(x + 3, y + 4, w, h, 12, 0x1F000000)
    c.rounded_rect(x, y, w, h, 12, WHITE)
    c.rounded_rect(x + w / 2 - 12, y + 8, 24, 6, 3, GREY_LINE)
    # The photo: a head and shoulders on a pale square.
    px, py, side = x + 14, y + 24, 34
    c.rounded_rect(px, py, side, side, 6, GREEN_PALE)
    c.circle(px + side / 2, py + 13, 7, GREEN)
    c.fill(lambda xx, yy: (xx - px - side / 2) ** 2 / 169.0 + (yy - py - side) ** 2 / 121.0 <= 1
           and yy <= py + side, (px, py + 18, px + side, py + side), GREEN)
    for i, length in enumerate((40, 28)):
        c.line(px + side + 10, py + 8 + i * 14, px + side + 10 + length, py + 8 + i * 14, 5, GREY_LINE)
    c.line(x + 14, y + h - 30, x + w - 14, y + h - 30, 5, GREY_LINE)
    c.rounded_rect(x + 14, y + h - 20, w - 28, 8, 4, GREEN_DARK)


def padlock(c, cx, cy, size):
    """A closed padlock, its body centred at (cx, cy) and size wide."""
    c.circle(cx, cy, size * 0.95, RED_PALE)
    shackle_r = size * 0.3
    c.ring(cx, cy - size * 0.22, shackle_r, size * 0.1, RED)
    c.line(cx - shackle_r + size * 0.05, cy - size * 0.22, cx - shackle_r + size * 0.05, cy, size * 0.1, RED)
    c.line(cx + shackle_r - size * 0.05, cy - size * 0.22, cx + shackle_r - size * 0.05, cy, size * 0.1, RED)
    c.rounded_rect(cx - size / 2, cy - size * 0.08, size, size * 0.66, size * 0.12, RED)
    c.circle(cx, cy + size * 0.2, size * 0.09, WHITE)
    c.line(cx, cy + size * 0.2, cx, cy + size * 0.38, size * 0.07, WHITE)


def header(out):
    w, h = 540, 164
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 0, SKY)
    c.circle(470, 36, 70, GREEN_PALE)
    c.circle(64, 150, 62, GREEN_PALE)
    # The lanyard the pass hangs from.
    c.line(232, 0, 262, 30, 6, GREEN_DARK)
    c.line(308, 0, 278, 30, 6, GREEN_DARK)
    pass_card(c, 190, 26, 160, 124)
    padlock(c, 362, 112, 48)
    c.save(os.path.join(out, "pages", "block_pass.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    header(out)


if __name__ == "__main__":
    main()
