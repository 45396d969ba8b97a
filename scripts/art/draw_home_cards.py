#!/usr/bin/env python3
"""Draws the pictures of the home page's cards into app/zanth_common/assets/images/: the board's
tiles (services/requests.png, your_ideas.png, tasks.png, motivation.png), the popular channels
(channels/*.png, services/sport.png), Vesk's board and channels (services/vesk/*.png) and the
services grid's discounts tile (discount/discount_mobile_connection.png).

A card shows its picture in its lower right corner, under its title, so each drawing keeps to
the right and the bottom of a transparent canvas. Plain shapes on the rasteriser of
draw_pictures.py; run it again after a change and commit the pictures it writes:

    scripts/art/draw_home_cards.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import (Canvas, GREEN, GREEN_DARK, GREEN_PALE, GREY_DARK, GREY_LINE, WHITE,  # noqa: E402
                           YELLOW, badge, checklist, lined_page)

BLUE = 0xFF4781D9
BLUE_DARK = 0xFF2F5FAE
BLUE_PALE = 0xFFD6E6FF
ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFE0C2
RED = 0xFFE5534B
RED_PALE = 0xFFFFD3D1
VIOLET = 0xFF8B6BE5
VIOLET_PALE = 0xFFE4DCFF
BROWN = 0xFF8D6E63
SKY = 0xFFBFE6F5
SHADOW = 0x22000000


class Shifted:
    """Draws onto a canvas with every shape moved by (dx, dy): a drawing laid out for a wider
    canvas kept inside the part of a narrower one that a card shows."""

    def __init__(self, canvas, dx, dy=0):
        self.c = canvas
        self.dx = dx
        self.dy = dy
        self.w = canvas.w
        self.h = canvas.h

    def fill(self, inside, box, argb):
        x0, y0, x1, y1 = box
        self.c.fill(lambda x, y: inside(x - self.dx, y - self.dy),
                    (x0 + self.dx, y0 + self.dy, x1 + self.dx, y1 + self.dy), argb)

    def circle(self, cx, cy, radius, argb):
        self.c.circle(cx + self.dx, cy + self.dy, radius, argb)

    def ring(self, cx, cy, radius, width, argb):
        self.c.ring(cx + self.dx, cy + self.dy, radius, width, argb)

    def rounded_rect(self, x, y, w, h, radius, argb):
        self.c.rounded_rect(x + self.dx, y + self.dy, w, h, radius, argb)

    def polygon(self, points, argb):
        self.c.polygon([(x + self.dx, y + self.dy) for x, y in points], argb)

    def line(self, x0, y0, x1, y1, width, argb):
        self.c.line(x0 + self.dx, y0 + self.dy, x1 + self.dx, y1 + self.dy, width, argb)

    def save(self, path):
        self.c.save(path)


def ellipse(c, cx, cy, rx, ry, argb):
    c.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, (cx - rx, cy - ry, cx + rx, cy + ry),
           argb)


def star(c, cx, cy, outer, inner, argb, turn=-90):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 36)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.polygon(points, argb)


def bulb(c, cx, cy, r):
    """A lit bulb with its rays, its glass centred on (cx, cy)."""
    for angle in range(-160, -10, 30):
        a = math.radians(angle)
        c.line(cx + (r + 8) * math.cos(a), cy + (r + 8) * math.sin(a),
               cx + (r + 20) * math.cos(a), cy + (r + 20) * math.sin(a), 5, YELLOW)
    c.circle(cx, cy, r + 6, 0x66FFE082)
    c.circle(cx, cy, r, YELLOW)
    c.polygon([(cx - r * 0.62, cy + r * 0.62), (cx + r * 0.62, cy + r * 0.62), (cx + r * 0.45, cy + r * 1.25),
               (cx - r * 0.45, cy + r * 1.25)], YELLOW)
    c.line(cx - r * 0.3, cy + r * 0.3, cx, cy - r * 0.1, 3, ORANGE)
    c.line(cx, cy - r * 0.1, cx + r * 0.3, cy + r * 0.3, 3, ORANGE)
    c.line(cx, cy - r * 0.1, cx, cy + r * 1.2, 3, ORANGE)
    for i in range(2):
        c.rounded_rect(cx - r * 0.45, cy + r * 1.3 + i * 9, r * 0.9, 6, 3, GREY_DARK)


def trophy(c, cx, top, size, colour, dark):
    """A cup on a stand, its rim at top."""
    w = size
    c.ring(cx - w * 0.5, top + w * 0.3, w * 0.22, w * 0.07, dark)
    c.ring(cx + w * 0.5, top + w * 0.3, w * 0.22, w * 0.07, dark)
    c.fill(lambda x, y: y >= top and ((x - cx) / (w * 0.5)) ** 2 + ((y - top) / (w * 0.7)) ** 2 <= 1,
           (cx - w * 0.5, top, cx + w * 0.5, top + w * 0.7), colour)
    c.rounded_rect(cx - w * 0.08, top + w * 0.66, w * 0.16, w * 0.22, 2, dark)
    c.rounded_rect(cx - w * 0.32, top + w * 0.86, w * 0.64, w * 0.14, 4, dark)
    star(c, cx, top + w * 0.3, w * 0.16, w * 0.07, WHITE)


def dashboard(out):
    folder = os.path.join(out, "services")
    # Claims and certificates: a form with a green check over a sealed sheet.
    c = Canvas(240, 104)
    lined_page(c, 150, 6, 64, 86, 4)
    lined_page(c, 108, 16, 64, 86, 4)
    badge(c, 172, 76, 20, GREEN, "check")
    c.save(os.path.join(folder, "requests.png"))
    # The ideas: a lit bulb beside a speech bubble.
    c = Canvas(240, 88)
    c.rounded_rect(118, 30, 58, 36, 12, WHITE)
    c.polygon([(128, 62), (142, 62), (124, 80)], WHITE)
    for i, width in enumerate((34, 22)):
        c.line(128, 42 + i * 11, 128 + width, 42 + i * 11, 5, GREY_LINE)
    bulb(c, 196, 38, 18)
    c.save(os.path.join(folder, "your_ideas.png"))
    # Tasks: a clipboard with a checklist and a pencil.
    c = Canvas(240, 104)
    c.rounded_rect(134, 14, 72, 88, 8, SHADOW)
    c.rounded_rect(130, 10, 72, 88, 8, BLUE_DARK)
    c.rounded_rect(136, 18, 60, 76, 4, WHITE)
    c.rounded_rect(152, 4, 28, 14, 5, GREY_DARK)
    checklist(c, 142, 36, 186)
    c.line(214, 30, 188, 92, 10, ORANGE)
    c.polygon([(183.5, 90), (192.5, 94), (185, 102)], 0xFFFFD5A8)
    c.circle(214, 30, 5, RED)
    c.save(os.path.join(folder, "tasks.png"))
    # The perks: a gift with its ribbon and coins beside it.
    c = Canvas(240, 88)
    c.rounded_rect(146, 36, 64, 48, 5, RED)
    c.rounded_rect(140, 26, 76, 16, 4, 0xFFF0716A)
    c.rounded_rect(172, 26, 12, 58, 0, YELLOW)
    ellipse(c, 166, 20, 12, 8, YELLOW)
    ellipse(c, 190, 20, 12, 8, YELLOW)
    c.circle(178, 24, 6, ORANGE)
    for i in range(3):
        ellipse(c, 124, 80 - i * 8, 14, 5, ORANGE if i % 2 else YELLOW)
    c.circle(124, 56, 12, YELLOW)
    c.ring(124, 56, 12, 3, ORANGE)
    c.save(os.path.join(folder, "motivation.png"))


def channels(out):
    folder = os.path.join(out, "channels")
    # Agrotech news: a newspaper with a sprout growing out of the ground beside it.
    c = Shifted(Canvas(240, 200), -20)
    c.rounded_rect(96, 62, 110, 128, 8, SHADOW)
    c.rounded_rect(92, 58, 110, 128, 8, WHITE)
    c.rounded_rect(104, 70, 86, 14, 4, GREEN_DARK)
    c.rounded_rect(104, 92, 38, 34, 4, GREEN_PALE)
    for i in range(3):
        c.line(150, 96 + i * 12, 184, 96 + i * 12, 5, GREY_LINE)
    for i in range(4):
        c.line(106, 140 + i * 12, 186 - (i % 2) * 20, 140 + i * 12, 5, GREY_LINE)
    ellipse(c, 206, 194, 34, 10, BROWN)
    c.line(206, 190, 206, 120, 6, GREEN_DARK)
    ellipse(c, 188, 132, 20, 9, GREEN)
    ellipse(c, 224, 116, 20, 9, GREEN)
    ellipse(c, 206, 108, 8, 14, GREEN)
    c.save(os.path.join(folder, "agrotech_news.png"))
    # Norvel Rodnoe: a house with a heart over it.
    c = Canvas(240, 200)
    c.rounded_rect(90, 186, 140, 12, 6, GREEN_PALE)
    c.rounded_rect(110, 110, 100, 80, 4, 0xFFFFF3E0)
    c.polygon([(98, 116), (160, 62), (222, 116)], RED)
    c.rounded_rect(124, 128, 28, 26, 3, SKY)
    c.line(138, 128, 138, 154, 3, WHITE)
    c.rounded_rect(168, 138, 26, 52, 3, BROWN)
    c.circle(188, 166, 2.5, YELLOW)
    c.circle(150, 30, 12, RED)
    c.circle(170, 30, 12, RED)
    c.polygon([(139, 36), (181, 36), (160, 58)], RED)
    c.save(os.path.join(folder, "norvel_rodnoe.png"))
    # Norvel Za gorodom: the card has no colour of its own, so this is its whole background, a light
    # sky above for the dark title, hills, a fir and a cottage below.
    c = Canvas(330, 350)
    c.rounded_rect(0, 0, 330, 350, 0, 0xFFE6F4FB)
    c.circle(262, 150, 30, YELLOW)
    ellipse(c, 70, 200, 50, 14, WHITE)
    ellipse(c, 100, 190, 34, 14, WHITE)
    ellipse(c, 120, 380, 190, 120, 0xFF9CCC65)
    ellipse(c, 300, 370, 170, 100, GREEN)
    c.polygon([(150, 300), (176, 226), (202, 300)], GREEN_DARK)
    c.polygon([(156, 262), (176, 204), (196, 262)], GREEN_DARK)
    c.rounded_rect(172, 298, 8, 20, 2, BROWN)
    c.rounded_rect(226, 262, 64, 50, 3, 0xFFFFF3E0)
    c.polygon([(218, 266), (258, 230), (298, 266)], BROWN)
    c.rounded_rect(236, 276, 16, 16, 2, SKY)
    c.rounded_rect(262, 280, 18, 32, 2, 0xFF6D4C41)
    c.save(os.path.join(folder, "za_gorodom.png"))
    # We are digital: a laptop with a chart and a phone beside it, for the wide card.
    c = Canvas(440, 96)
    c.rounded_rect(262, 8, 118, 74, 7, GREY_DARK)
    c.rounded_rect(268, 14, 106, 62, 4, 0xFFE1F5FE)
    c.rounded_rect(248, 82, 146, 10, 5, 0xFF9E9E9E)
    for i, height in enumerate((18, 32, 24, 42, 34)):
        c.rounded_rect(280 + i * 18, 70 - height, 11, height, 3, BLUE if i % 2 else VIOLET)
    c.rounded_rect(396, 38, 30, 54, 6, GREY_DARK)
    c.rounded_rect(400, 44, 22, 40, 3, VIOLET_PALE)
    c.circle(411, 64, 6, VIOLET)
    for x, y in ((226, 30), (238, 58), (216, 80), (200, 48)):
        c.circle(x, y, 4.5, BLUE_PALE)
    c.save(os.path.join(folder, "we_are_digital.png"))
    # Sport: a ball and a dumbbell.
    c = Shifted(Canvas(240, 200), -14)
    c.rounded_rect(100, 182, 132, 12, 6, ORANGE_PALE)
    c.circle(188, 138, 44, ORANGE)
    c.ring(188, 138, 44, 4, 0xFFB85C00)
    c.line(144, 138, 232, 138, 4, 0xFFB85C00)
    c.line(188, 94, 188, 182, 4, 0xFFB85C00)
    # The side seams, kept inside the ball.
    for side in (-1, 1):
        c.fill(lambda x, y, side=side: abs(math.hypot(x - 188 - side * 58, y - 138) - 40) <= 2
               and math.hypot(x - 188, y - 138) <= 42, (144, 94, 232, 182), 0xFFB85C00)
    c.line(104, 70, 168, 70, 8, GREY_DARK)
    for x in (100, 112, 160, 172):
        c.rounded_rect(x - 5, 48, 10, 44, 4, BLUE)
    c.save(os.path.join(out, "services", "sport.png"))


def vesk(out):
    folder = os.path.join(out, "services", "vesk")
    # Channels: drawn for a 300 px canvas, moved into the 240 px one the cards crop least.
    c = Shifted(Canvas(240, 200), -70)
    c.rounded_rect(144, 70, 130, 116, 6, BLUE_DARK)
    c.rounded_rect(150, 76, 118, 104, 4, BLUE_PALE)
    for row in range(3):
        for col in range(3):
            c.rounded_rect(160 + col * 36, 86 + row * 30, 26, 22, 2, WHITE)
    c.rounded_rect(194, 150, 26, 36, 2, BROWN)
    star(c, 246, 44, 30, 13, YELLOW)
    c.save(os.path.join(folder, "vesk_best_employers.png"))
    c = Shifted(Canvas(240, 200), -70)
    c.rounded_rect(146, 104, 120, 82, 10, BROWN)
    c.rounded_rect(186, 90, 40, 20, 6, 0xFF6D4C41)
    c.rounded_rect(146, 130, 120, 10, 0, 0xFF6D4C41)
    c.rounded_rect(198, 126, 16, 18, 3, YELLOW)
    c.polygon([(206, 30), (276, 54), (206, 78), (136, 54)], GREY_DARK)
    c.rounded_rect(180, 60, 52, 26, 8, GREY_DARK)
    c.line(266, 56, 266, 88, 3, YELLOW)
    c.circle(266, 92, 5, YELLOW)
    c.save(os.path.join(folder, "vesk_best_interships.png"))
    c = Shifted(Canvas(240, 200), -70)
    trophy(c, 214, 60, 100, YELLOW, ORANGE)
    for x, y, colour in ((150, 50, RED), (282, 70, BLUE), (160, 120, VIOLET), (280, 150, GREEN), (250, 30, RED)):
        c.rounded_rect(x - 4, y - 4, 8, 8, 2, colour)
    c.save(os.path.join(folder, "vesk_competitions.png"))
    c = Shifted(Canvas(240, 200), -70)
    c.fill(lambda x, y: ((x - 204) / 76.0) ** 2 + ((y - 120) / 62.0) ** 2 <= 1
           and (x - 240) ** 2 + (y - 160) ** 2 > 18 * 18, (128, 58, 280, 182), 0xFFFFF3E0)
    for x, y, colour in ((164, 110, RED), (196, 80, YELLOW), (236, 86, GREEN), (258, 120, BLUE), (180, 150, VIOLET)):
        c.circle(x, y, 13, colour)
    c.line(288, 22, 210, 130, 9, BROWN)
    c.line(214, 124, 200, 144, 12, GREY_DARK)
    c.save(os.path.join(folder, "vesk_creative_projects.png"))
    # The board.
    c = Shifted(Canvas(240, 120), -70)
    for i, (colour, height) in enumerate(((BLUE, 84), (GREEN, 96), (ORANGE, 76), (VIOLET, 90))):
        c.rounded_rect(156 + i * 26, 116 - height, 22, height, 3, colour)
        c.line(162 + i * 26, 116 - height + 14, 172 + i * 26, 116 - height + 14, 3, WHITE)
    c.rounded_rect(262, 40, 34, 76, 3, RED)
    c.polygon([(272, 72), (272, 88), (286, 80)], WHITE)
    c.save(os.path.join(folder, "vesk_popular_materials.png"))
    c = Shifted(Canvas(240, 120), -60)
    c.rounded_rect(168, 14, 116, 90, 6, SHADOW)
    c.rounded_rect(164, 10, 116, 90, 6, YELLOW)
    c.rounded_rect(169, 15, 106, 80, 3, WHITE)
    c.line(186, 30, 258, 30, 6, GREEN_DARK)
    for i, width in enumerate((60, 44)):
        c.line(186, 48 + i * 12, 186 + width, 48 + i * 12, 5, GREY_LINE)
    c.circle(254, 82, 16, RED)
    c.polygon([(246, 92), (242, 116), (250, 110), (254, 118), (254, 96)], RED)
    c.polygon([(262, 92), (266, 116), (258, 110), (254, 118), (254, 96)], 0xFFC62828)
    c.circle(254, 82, 8, RED_PALE)
    c.save(os.path.join(folder, "vesk_certificates.png"))
    c = Canvas(400, 84)
    c.rounded_rect(280, 24, 80, 56, 8, BROWN)
    c.rounded_rect(304, 14, 32, 14, 5, 0xFF6D4C41)
    c.rounded_rect(280, 44, 80, 8, 0, 0xFF6D4C41)
    c.circle(354, 36, 22, 0x99FFFFFF)
    c.ring(354, 36, 24, 6, BLUE_DARK)
    c.line(370, 54, 390, 76, 9, BLUE_DARK)
    c.save(os.path.join(folder, "vesk_vacancies.png"))


def discount(out):
    """The services grid's discounts tile: a phone with a percent badge."""
    c = Canvas(160, 72)
    c.rounded_rect(104, 6, 36, 64, 7, GREY_DARK)
    c.rounded_rect(108, 12, 28, 50, 3, BLUE_PALE)
    c.circle(122, 66, 2, WHITE)
    for r in (8, 14):
        c.fill(lambda x, y, r=r: abs(math.hypot(x - 122, y - 30) - r) <= 1.5 and y < 30 - abs(x - 122) * 0.8,
               (100, 10, 144, 30), BLUE)
    c.circle(144, 54, 14, GREEN)
    c.line(138, 60, 150, 48, 3, WHITE)
    c.circle(139, 49, 2.5, WHITE)
    c.circle(149, 59, 2.5, WHITE)
    c.save(os.path.join(out, "discount", "discount_mobile_connection.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    dashboard(out)
    channels(out)
    vesk(out)
    discount(out)


if __name__ == "__main__":
    main()
