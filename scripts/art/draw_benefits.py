#!/usr/bin/env python3
"""Draws the benefits menu's row icons and the forced-update page's illustration into
app/zanth_common/assets/images/ (menu/guard.png, menu/money_help.png, menu/percent.png,
menu/diamond.png, pages/update_app.png).

Plain shapes on the rasteriser of draw_pictures.py. Run it again after a change and commit the
pictures it writes:

    scripts/art/draw_benefits.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, GREEN, GREEN_DARK, GREEN_PALE, GREY_LINE, WHITE  # noqa: E402

BLUE = 0xFF4781D9
BLUE_PALE = 0xFFE5F1FF
ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFEBDD
VIOLET = 0xFF8B6BE5
VIOLET_PALE = 0xFFEDE7FF
SKY = 0xFFBFE6F5


def tile(c, pale):
    """The row icon's rounded square."""
    c.rounded_rect(0, 0, c.w, c.h, 24, pale)


def guard(out):
    c = Canvas(88, 88)
    tile(c, BLUE_PALE)
    # A shield with a tick.
    c.polygon([(44, 16), (68, 25), (66, 50), (44, 72), (22, 50), (20, 25)], BLUE)
    c.line(33, 44, 41, 52, 6, WHITE)
    c.line(41, 52, 56, 36, 6, WHITE)
    c.save(os.path.join(out, "menu", "guard.png"))


def money_help(out):
    c = Canvas(88, 88)
    tile(c, GREEN_PALE)
    # A coin over an open hand.
    c.circle(46, 32, 15, GREEN)
    c.line(46, 24, 46, 40, 4, WHITE)
    c.line(41, 28, 51, 28, 3, WHITE)
    c.rounded_rect(16, 54, 56, 14, 7, GREEN_DARK)
    c.rounded_rect(12, 50, 12, 22, 5, GREEN_DARK)
    c.save(os.path.join(out, "menu", "money_help.png"))


def percent(out):
    c = Canvas(88, 88)
    tile(c, ORANGE_PALE)
    c.ring(30, 30, 10, 5, ORANGE)
    c.ring(58, 58, 10, 5, ORANGE)
    c.line(60, 22, 28, 66, 6, ORANGE)
    c.save(os.path.join(out, "menu", "percent.png"))


def diamond(out):
    c = Canvas(88, 88)
    tile(c, VIOLET_PALE)
    c.polygon([(24, 32), (34, 20), (54, 20), (64, 32), (44, 68)], VIOLET)
    c.polygon([(24, 32), (64, 32), (44, 68)], 0xFF6D4FD1)
    c.line(34, 20, 40, 32, 2, VIOLET_PALE)
    c.line(54, 20, 48, 32, 2, VIOLET_PALE)
    c.save(os.path.join(out, "menu", "diamond.png"))


def update_app(out):
    """A phone with a circular arrow, low in a wide frame: the notice's texts stand above it."""
    c = Canvas(640, 400)
    cx, cy = 320, 250
    c.circle(cx, cy, 96, SKY)
    # The phone.
    c.rounded_rect(cx - 46, cy - 84, 92, 168, 16, 0xFF2E3234)
    c.rounded_rect(cx - 38, cy - 70, 76, 140, 8, WHITE)
    c.rounded_rect(cx - 12, cy + 74, 24, 4, 2, GREY_LINE)
    # The circular arrow on its screen.
    for i in range(0, 300, 4):
        a0 = math.radians(i - 60)
        a1 = math.radians(i - 56)
        c.line(cx + 24 * math.cos(a0), cy + 24 * math.sin(a0), cx + 24 * math.cos(a1), cy + 24 * math.sin(a1), 7,
               GREEN)
    end = math.radians(240)
    ex, ey = cx + 24 * math.cos(end), cy + 24 * math.sin(end)
    c.polygon([(ex - 10, ey + 2), (ex + 8, ey - 6), (ex + 4, ey + 12)], GREEN)
    # Sparks around it.
    for angle, radius in ((200, 130), (330, 140), (20, 126), (150, 138)):
        a = math.radians(angle)
        c.circle(cx + radius * math.cos(a), cy + radius * math.sin(a), 6, GREEN_DARK if angle > 180 else BLUE)
    c.save(os.path.join(out, "pages", "update_app.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    guard(out)
    money_help(out)
    percent(out)
    diamond(out)
    update_app(out)


if __name__ == "__main__":
    main()
