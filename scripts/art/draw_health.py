#!/usr/bin/env python3
"""Draws the pictures of the health offices that the test back end's storage serves
(teststand/fixtures/content/pictures/health/{medcabinet, psycho}.png).

Plain shapes on the rasteriser of draw_pictures.py. Run it again after a change and commit the
pictures it writes:

    scripts/art/draw_health.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, GREEN, GREEN_DARK, WHITE  # noqa: E402

RED = 0xFFE5484D
VIOLET = 0xFF8B6BE5
VIOLET_PALE = 0xFFE9E2FB


def medcabinet(c):
    # A first-aid case with a red cross.
    c.rounded_rect(14, 28, 60, 42, 8, GREEN)
    c.rounded_rect(32, 18, 24, 14, 4, GREEN_DARK)
    c.rounded_rect(37, 22, 14, 8, 2, WHITE)
    c.rounded_rect(39, 36, 10, 26, 2, WHITE)
    c.rounded_rect(31, 44, 26, 10, 2, WHITE)
    c.rounded_rect(41, 38, 6, 22, 1, RED)
    c.rounded_rect(33, 46, 22, 6, 1, RED)


def psycho(c):
    # Two speech bubbles: a conversation.
    c.rounded_rect(10, 16, 48, 32, 10, VIOLET)
    c.polygon([(18, 46), (30, 46), (16, 58)], VIOLET)
    c.rounded_rect(32, 40, 46, 30, 10, VIOLET_PALE)
    c.polygon([(62, 68), (72, 68), (74, 80)], VIOLET_PALE)
    for x in (24, 34, 44):
        c.circle(x, 32, 3, WHITE)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "teststand", "fixtures", "content", "pictures", "health")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("medcabinet", medcabinet), ("psycho", psycho)):
        c = Canvas(88, 88)
        draw(c)
        c.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
