#!/usr/bin/env python3
"""Draws the good deeds' pictures: the menu's row icons (menu/volunteer.png, menu/goodDeeds.png)
into app/zanth_common/assets/images/ (the chat link's icon, messenger/discuss.png, is drawn by
draw_pictures.py with the other content pages' one), and the
help requests' photos of the test back end into teststand/fixtures/content/pictures/needHelp/.

Plain shapes on the rasteriser of draw_pictures.py. Run it again after a change and commit the
pictures it writes:

    scripts/art/draw_good_deeds.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, GREEN, GREEN_DARK, GREEN_PALE, WHITE  # noqa: E402

ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFEBDD
ROSE = 0xFFE5536B
ROSE_PALE = 0xFFFDE4E8
BLUE = 0xFF4781D9
BLUE_PALE = 0xFFE5F1FF
SKIN = 0xFFF2C29B


def heart(c, cx, cy, r, argb):
    c.circle(cx - r * 0.5, cy - r * 0.25, r * 0.55, argb)
    c.circle(cx + r * 0.5, cy - r * 0.25, r * 0.55, argb)
    c.polygon([(cx - r * 1.02, cy - r * 0.05), (cx + r * 1.02, cy - r * 0.05), (cx, cy + r * 1.05)], argb)


def volunteer(out):
    c = Canvas(88, 88)
    c.rounded_rect(0, 0, 88, 88, 24, GREEN_PALE)
    # Two raised hands holding a heart.
    c.rounded_rect(18, 48, 14, 26, 6, GREEN)
    c.rounded_rect(56, 48, 14, 26, 6, GREEN)
    heart(c, 44, 38, 16, ROSE)
    c.save(os.path.join(out, "menu", "volunteer.png"))


def good_deeds(out):
    c = Canvas(88, 88)
    c.rounded_rect(0, 0, 88, 88, 24, ORANGE_PALE)
    # A heart in an open palm.
    c.rounded_rect(16, 52, 56, 16, 8, ORANGE)
    c.rounded_rect(16, 40, 12, 24, 6, ORANGE)
    heart(c, 46, 36, 14, ROSE)
    c.save(os.path.join(out, "menu", "goodDeeds.png"))



def person_photo(path, background, shirt):
    c = Canvas(348, 400)
    c.rounded_rect(0, 0, 348, 400, 0, background)
    c.circle(174, 150, 70, SKIN)
    c.rounded_rect(74, 240, 200, 200, 90, shirt)
    heart(c, 290, 60, 26, ROSE)
    c.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = os.path.join(here, "..", "..", "app", "zanth_common", "assets", "images")
    volunteer(images)
    good_deeds(images)
    photos = os.path.join(here, "..", "..", "teststand", "fixtures", "content", "pictures", "needHelp")
    os.makedirs(photos, exist_ok=True)
    for name, background, shirt in [("family", GREEN_PALE, GREEN), ("treatment", BLUE_PALE, BLUE),
                                    ("house", ORANGE_PALE, ORANGE), ("child", ROSE_PALE, ROSE)]:
        person_photo(os.path.join(photos, name + ".png"), background, shirt)


if __name__ == "__main__":
    main()
