#!/usr/bin/env python3
"""Draws the onboarding pages' pictures into app/zanth_common/assets/images/onboarding/.

Four flat illustrations on a transparent ground, one for each page of the office flavour (the
other flavour shows the first three): a calendar with a clock, a task board with its progress, a
conversation with the support desk, and the company's news with its stories. Plain shapes in the
theme's colours, drawn with draw_pictures.py's rasteriser so that the repository holds their
source: run this script again after changing one and commit the PNGs it writes.

    scripts/art/draw_onboarding.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draw_pictures import (GREEN, GREEN_DARK, GREEN_PALE, GREY_DARK, GREY_LINE, PAPER_SHADE,  # noqa: E402
                           WHITE, YELLOW, Canvas)

WIDTH = 520
HEIGHT = 390

BLUE_PALE = 0xFFDCE9FA
BLUE = 0xFF576ACF
ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFE7CF
SHADOW = 0x1F000000
GREEN_SOFT = 0xFFB9E3BA


def backdrop(c):
    """The pale round ground every picture stands on, with two small blobs beside it."""
    c.circle(WIDTH / 2, HEIGHT / 2 + 6, 168, GREEN_PALE)
    c.circle(92, 92, 18, GREEN_SOFT)
    c.circle(438, 318, 12, GREEN_SOFT)


def card(c, x, y, w, h, radius, argb=WHITE):
    """A white sheet with a soft shadow under it."""
    c.rounded_rect(x + 4, y + 7, w, h, radius, SHADOW)
    c.rounded_rect(x, y, w, h, radius, argb)


def calendar(out):
    c = Canvas(WIDTH, HEIGHT)
    backdrop(c)
    x, y, w, h = 136, 88, 232, 212
    card(c, x, y, w, h, 18)
    # The green band along the top, with the sheet's rings over it.
    c.rounded_rect(x, y, w, 52, 18, GREEN)
    c.rounded_rect(x, y + 30, w, 22, 0, GREEN)
    for rx in (x + 56, x + w - 68):
        c.rounded_rect(rx, y - 14, 12, 34, 6, GREY_DARK)
    # Five weeks of days, today in green, two meetings in colour.
    cell = 32
    for row in range(4):
        for col in range(6):
            cx = x + 24 + col * cell + 6
            cy = y + 72 + row * cell + 4
            if (row, col) == (1, 2):
                c.circle(cx + 8, cy + 8, 14, GREEN)
                c.circle(cx + 8, cy + 8, 5, WHITE)
            elif (row, col) in ((0, 4), (2, 1)):
                c.rounded_rect(cx - 2, cy, 22, 16, 5, ORANGE_PALE if col == 4 else BLUE_PALE)
            else:
                c.rounded_rect(cx, cy + 2, 16, 12, 4, PAPER_SHADE)
    # The clock over the lower right corner.
    cx, cy = 366, 284
    c.circle(cx + 3, cy + 6, 50, SHADOW)
    c.circle(cx, cy, 50, WHITE)
    c.ring(cx, cy, 50, 8, GREEN_DARK)
    for i in range(12):
        angle = i * math.pi / 6
        c.circle(cx + 32 * math.sin(angle), cy - 32 * math.cos(angle), 2.5, GREY_LINE)
    c.line(cx, cy, cx, cy - 26, 6, GREY_DARK)
    c.line(cx, cy, cx + 18, cy + 8, 6, GREEN)
    c.circle(cx, cy, 6, GREY_DARK)
    c.save(os.path.join(out, "onboarding", "onboarding1.png"))


def check_mark(c, x, y, size, argb):
    c.line(x + size * 0.22, y + size * 0.52, x + size * 0.42, y + size * 0.72, size * 0.14, argb)
    c.line(x + size * 0.42, y + size * 0.72, x + size * 0.78, y + size * 0.32, size * 0.14, argb)


def tasks(out):
    c = Canvas(WIDTH, HEIGHT)
    backdrop(c)
    # The board and its clip.
    x, y, w, h = 150, 74, 220, 252
    card(c, x, y, w, h, 20, GREY_DARK)
    c.rounded_rect(x + 14, y + 18, w - 28, h - 32, 12, WHITE)
    c.rounded_rect(x + 70, y - 12, 80, 34, 10, GREEN_DARK)
    c.rounded_rect(x + 94, y - 4, 32, 10, 5, GREEN_PALE)
    # Three tasks: two done, one to do.
    for i, (done, length) in enumerate(((True, 112), (True, 84), (False, 100))):
        ty = y + 52 + i * 52
        if done:
            c.rounded_rect(x + 34, ty, 30, 30, 8, GREEN)
            check_mark(c, x + 34, ty, 30, WHITE)
        else:
            c.rounded_rect(x + 34, ty, 30, 30, 8, GREY_LINE)
            c.rounded_rect(x + 38, ty + 4, 22, 22, 5, WHITE)
        c.line(x + 80, ty + 10, x + 80 + length, ty + 10, 8, GREY_LINE if done else GREY_DARK)
        c.line(x + 80, ty + 22, x + 80 + length * 0.6, ty + 22, 6, PAPER_SHADE)
    # The day's progress.
    c.rounded_rect(x + 34, y + 214, 152, 12, 6, PAPER_SHADE)
    c.rounded_rect(x + 34, y + 214, 100, 12, 6, GREEN)
    # A pencil leaning on the board.
    c.line(396, 128, 340, 262, 20, YELLOW)
    c.polygon([(333, 255), (348, 262), (334, 286)], 0xFFF3D9B1)
    c.polygon([(332, 276), (338, 279), (334, 286)], GREY_DARK)
    c.line(396, 128, 401, 116, 20, ORANGE)
    c.save(os.path.join(out, "onboarding", "onboarding2.png"))


def bubble(c, x, y, w, h, tail_left, argb):
    c.rounded_rect(x + 4, y + 7, w, h, 22, SHADOW)
    c.rounded_rect(x, y, w, h, 22, argb)
    if tail_left:
        c.polygon([(x + 26, y + h - 2), (x + 56, y + h - 2), (x + 18, y + h + 26)], argb)
    else:
        c.polygon([(x + w - 56, y + h - 2), (x + w - 26, y + h - 2), (x + w - 18, y + h + 26)], argb)


def support(out):
    c = Canvas(WIDTH, HEIGHT)
    backdrop(c)
    # The employee's question.
    bubble(c, 112, 86, 196, 92, True, WHITE)
    for i, length in enumerate((140, 104, 120)):
        c.line(136, 110 + i * 22, 136 + length, 110 + i * 22, 8, GREY_LINE if i else GREY_DARK)
    # The desk's answer, typing.
    bubble(c, 222, 200, 176, 76, False, GREEN)
    for i in range(3):
        c.circle(270 + i * 40, 238, 9, WHITE)
    # The request solved: a round badge with a tick.
    c.circle(372, 106, 40, SHADOW)
    c.circle(368, 100, 40, WHITE)
    c.circle(368, 100, 30, GREEN_DARK)
    check_mark(c, 338, 70, 60, WHITE)
    # The desk's headset: the band over the head, the ear cups and the microphone.
    cx, cy, radius = 160, 292, 40
    steps = 24
    for i in range(steps):
        a0 = math.pi + math.pi * i / steps
        a1 = math.pi + math.pi * (i + 1) / steps
        c.line(cx + radius * math.cos(a0), cy + radius * math.sin(a0), cx + radius * math.cos(a1),
               cy + radius * math.sin(a1), 10, GREY_DARK)
    c.rounded_rect(cx - radius - 12, cy - 8, 24, 42, 10, GREEN_DARK)
    c.rounded_rect(cx + radius - 12, cy - 8, 24, 42, 10, GREEN_DARK)
    c.line(cx + radius, cy + 30, cx + 8, cy + 52, 6, GREY_DARK)
    c.circle(cx + 4, cy + 53, 8, GREEN)
    c.save(os.path.join(out, "onboarding", "onboarding3.png"))


def news(out):
    c = Canvas(WIDTH, HEIGHT)
    backdrop(c)
    # The stories above the page.
    for i, fill in enumerate((ORANGE_PALE, BLUE_PALE, GREEN_SOFT, ORANGE_PALE)):
        cx = 168 + i * 62
        c.circle(cx, 70, 26, WHITE)
        c.ring(cx, 70, 26, 4, GREEN if i < 2 else GREY_LINE)
        c.circle(cx, 70, 18, fill)
    # The news page: a picture, a headline and its lines.
    x, y, w, h = 136, 116, 248, 206
    card(c, x, y, w, h, 18)
    c.rounded_rect(x + 20, y + 20, 96, 80, 12, GREEN_PALE)
    c.circle(x + 48, y + 46, 11, YELLOW)
    c.polygon([(x + 20, y + 100), (x + 56, y + 60), (x + 84, y + 88), (x + 98, y + 74), (x + 116, y + 100)],
              GREEN)
    for i, length in enumerate((96, 80, 90)):
        c.line(x + 136, y + 30 + i * 24, x + 136 + length, y + 30 + i * 24, 9 if i == 0 else 7,
               GREY_DARK if i == 0 else GREY_LINE)
    for i, length in enumerate((204, 180, 196, 120)):
        c.line(x + 22, y + 124 + i * 20, x + 22 + length, y + 124 + i * 20, 7, PAPER_SHADE if i % 2 else GREY_LINE)
    # A bell with a new mark.
    cx, cy = 398, 292
    c.circle(cx + 3, cy + 6, 34, SHADOW)
    c.circle(cx, cy, 34, WHITE)
    c.polygon([(cx - 16, cy + 10), (cx - 12, cy - 10), (cx, cy - 18), (cx + 12, cy - 10), (cx + 16, cy + 10)],
              GREEN_DARK)
    c.rounded_rect(cx - 20, cy + 8, 40, 6, 3, GREEN_DARK)
    c.circle(cx, cy + 18, 5, GREEN_DARK)
    c.circle(cx + 22, cy - 22, 9, ORANGE)
    c.save(os.path.join(out, "onboarding", "onboarding4.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    calendar(out)
    tasks(out)
    support(out)
    news(out)


if __name__ == "__main__":
    main()
