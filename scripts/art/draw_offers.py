#!/usr/bin/env python3
"""Draws the pictures of the offers' sections that the test back end's storage serves
(teststand/fixtures/content/pictures/offers/{cards, premium, mortgage, contribution, credit}.png).

Plain shapes on the rasteriser of draw_pictures.py. Run it again after a change and commit the
pictures it writes:

    scripts/art/draw_offers.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, GREEN, GREEN_DARK, WHITE  # noqa: E402

VIOLET = 0xFF8B6BE5
ORANGE = 0xFFFF881B
BLUE = 0xFF4781D9


def cards(c):
    c.rounded_rect(16, 26, 56, 36, 6, VIOLET)
    c.rounded_rect(16, 34, 56, 7, 0, 0xFF4F3AA8)
    c.rounded_rect(22, 50, 18, 5, 2, WHITE)


def premium(c):
    c.polygon([(22, 34), (32, 22), (56, 22), (66, 34), (44, 68)], VIOLET)
    c.polygon([(22, 34), (66, 34), (44, 68)], 0xFF6D4FD1)


def mortgage(c):
    c.polygon([(18, 44), (44, 20), (70, 44)], GREEN_DARK)
    c.rounded_rect(26, 42, 36, 26, 2, GREEN)
    c.rounded_rect(39, 52, 10, 16, 1, WHITE)


def contribution(c):
    c.circle(44, 48, 22, ORANGE)
    c.circle(44, 48, 15, 0xFFFFB36B)
    c.rounded_rect(38, 16, 12, 10, 3, ORANGE)


def credit(c):
    c.rounded_rect(18, 30, 52, 30, 4, BLUE)
    c.circle(44, 45, 9, WHITE)
    c.circle(44, 45, 5, BLUE)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "teststand", "fixtures", "content", "pictures", "offers")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("cards", cards), ("premium", premium), ("mortgage", mortgage),
                       ("contribution", contribution), ("credit", credit)):
        c = Canvas(88, 88)
        draw(c)
        c.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
