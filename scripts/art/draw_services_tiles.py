#!/usr/bin/env python3
"""Draws the services grid's own tile pictures into app/zanth_common/assets/images/services/: the
office grid's tiles (calendar.png, news.png, mail.png, privileges.png, insurance.png, study.png,
health.png, travel.png, information.png, quizzes_v2.png, material_aid.png, billboard.png) and the
Vesk grid's (vesk/vesk_news.png, vesk_ideas.png, vesk_activities.png, vesk_quizzes.png).

A tile shows its picture in its lower right corner at the picture's own width and at 0.6 of the
tile's height (0.9 in a tile under 120 px), scaled up to cover that box and cut to it about the
middle. So each canvas is as high as that box in its tile (96 for a 160 px tile, 72 for 120 and
80, 70 for 78, 90 for 150) and keeps its drawing to the right, clear of the title at the top left.
Plain shapes on the rasteriser of draw_pictures.py in the colours of draw_home_cards.py; run it
again after a change and commit the pictures it writes:

    scripts/art/draw_services_tiles.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import (Canvas, GREEN, GREEN_DARK, GREEN_PALE, GREY_DARK, GREY_LINE, PAPER_SHADE,  # noqa: E402
                           WHITE, YELLOW, lined_page)
from draw_home_cards import (BLUE, BLUE_DARK, BLUE_PALE, BROWN, ORANGE, RED, RED_PALE, SHADOW, VIOLET,  # noqa: E402
                             VIOLET_PALE, bulb, ellipse, star)

RED_DARK = 0xFFC62828
ORANGE_DARK = 0xFFB85C00
CORK = 0xFFE0B77F
SKIN = 0xFFFFCC9E


def heart(c, cx, cy, size, argb):
    """The classic heart curve, its widest part `size` either side of cx."""
    def inside(x, y):
        u = (x - cx) / size
        v = -(y - cy) / size
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0

    c.fill(inside, (cx - 1.2 * size, cy - 1.3 * size, cx + 1.2 * size, cy + 1.1 * size), argb)


def question(c, cx, cy, k, mark, behind):
    """A question mark of the alert dialog's shape, k times its size there, on a fill of `behind`."""
    c.ring(cx, cy - 9 * k, 11 * k, 7 * k, mark)
    # The ring's lower left quarter is covered again: the hook.
    c.polygon([(cx - 14 * k, cy - 8 * k), (cx, cy - 8 * k), (cx, cy + 6 * k), (cx - 14 * k, cy + 6 * k)], behind)
    c.line(cx, cy + 2 * k, cx, cy + 8 * k, 7 * k, mark)
    c.circle(cx, cy + 18 * k, 4.5 * k, mark)


def card(c, x, y, w, h, radius, argb):
    """A sheet with a soft shadow below and to the right."""
    c.rounded_rect(x + 3, y + 4, w, h, radius, SHADOW)
    c.rounded_rect(x, y, w, h, radius, argb)


def polyline(c, points, width, argb):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, width, argb)


def arc(c, cx, cy, radius, width, argb, keep):
    """A ring's part where keep(x, y) holds."""
    c.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width / 2 and keep(x, y),
           (cx - radius - width, cy - radius - width, cx + radius + width, cy + radius + width), argb)


def calendar(folder):
    # A wall calendar with a day marked and a clock; the lower left stays bare, where the tile's
    # own colour shows.
    c = Canvas(240, 96)
    card(c, 116, 10, 92, 80, 8, WHITE)
    c.rounded_rect(116, 10, 92, 24, 8, RED)
    c.rounded_rect(116, 26, 92, 8, 0, RED)
    for x in (136, 188):
        c.rounded_rect(x - 3, 3, 6, 16, 3, GREY_DARK)
    for row in range(4):
        for col in range(5):
            x = 124 + col * 16
            y = 41 + row * 12
            if (row, col) == (1, 2):
                c.circle(x + 5, y + 4, 7, GREEN)
            else:
                c.rounded_rect(x, y, 10, 8, 2, GREY_LINE if row < 3 or col < 3 else PAPER_SHADE)
    c.circle(214, 72, 19, WHITE)
    c.ring(214, 72, 19, 4, GREEN_DARK)
    c.line(214, 72, 214, 61, 3.5, GREY_DARK)
    c.line(214, 72, 222, 76, 3.5, GREY_DARK)
    c.circle(214, 72, 2.5, GREEN_DARK)
    c.save(os.path.join(folder, "calendar.png"))


def news(folder):
    # A newspaper with a fresh-news dot.
    c = Canvas(240, 72)
    card(c, 128, 4, 88, 62, 6, WHITE)
    c.rounded_rect(136, 11, 56, 8, 3, BLUE_DARK)
    c.rounded_rect(136, 26, 30, 24, 3, BLUE_PALE)
    c.polygon([(139, 47), (149, 35), (157, 47)], BLUE)
    c.circle(159, 32, 3.5, YELLOW)
    for i in range(3):
        c.line(174, 29 + i * 9, 207 - (i % 2) * 8, 29 + i * 9, 4, GREY_LINE)
    c.line(138, 58, 200, 58, 4, GREY_LINE)
    c.circle(214, 8, 7, RED)
    c.save(os.path.join(folder, "news.png"))


def mail(folder):
    # An envelope with an unread badge, a paper plane flying in to it.
    c = Canvas(240, 70)
    card(c, 130, 16, 88, 48, 6, WHITE)
    c.polygon([(132, 18), (216, 18), (174, 44)], PAPER_SHADE)
    c.line(134, 20, 174, 44, 3, GREY_LINE)
    c.line(174, 44, 214, 20, 3, GREY_LINE)
    c.line(134, 61, 162, 40, 3, GREY_LINE)
    c.line(214, 61, 186, 40, 3, GREY_LINE)
    c.circle(216, 16, 12, RED)
    c.line(217, 10, 217, 22, 3, WHITE)
    c.line(213, 13, 217, 10, 3, WHITE)
    c.polygon([(74, 34), (112, 20), (96, 44)], BLUE)
    c.polygon([(96, 44), (112, 20), (94, 34)], BLUE_DARK)
    for i, x in enumerate((104, 114, 124)):
        c.circle(x, 44 + i * 3, 2.2, 0x994781D9)
    c.save(os.path.join(folder, "mail.png"))


def privileges(folder):
    # A shield with a star over a discount coupon, with sparkles.
    c = Canvas(240, 96)
    c.rounded_rect(104, 50, 64, 36, 6, SHADOW)
    c.rounded_rect(100, 46, 64, 36, 6, ORANGE)
    for i in range(4):
        c.rounded_rect(118, 50 + i * 8, 3, 5, 1, WHITE)
    heart(c, 140, 62, 9, WHITE)
    shield = [(184, 6), (216, 16), (214, 48), (202, 70), (184, 88), (166, 70), (154, 48), (152, 16)]
    c.polygon([(x + 3, y + 3) for x, y in shield], SHADOW)
    c.polygon(shield, GREEN)
    c.polygon([(184, 14), (208, 22), (206, 47), (196, 65), (184, 78), (172, 65), (162, 47), (160, 22)],
              GREEN_DARK)
    star(c, 184, 44, 18, 8, WHITE)
    star(c, 226, 14, 7, 3, YELLOW)
    star(c, 140, 24, 6, 2.5, YELLOW)
    c.save(os.path.join(folder, "privileges.png"))


def insurance(folder):
    # An umbrella over a heart.
    c = Canvas(240, 72)
    c.fill(lambda x, y: y <= 36 and ((x - 180) / 46.0) ** 2 + ((y - 36) / 32.0) ** 2 <= 1, (134, 4, 226, 36),
           BLUE)
    c.fill(lambda x, y: y <= 36 and ((x - 180) / 16.0) ** 2 + ((y - 36) / 32.0) ** 2 <= 1, (164, 4, 196, 36),
           BLUE_DARK)
    c.line(180, 34, 180, 60, 4, GREY_DARK)
    arc(c, 173, 60, 7, 4, GREY_DARK, lambda x, y: y >= 60)
    c.line(180, 2, 180, 6, 4, GREY_DARK)
    heart(c, 204, 54, 11, RED)
    heart(c, 156, 56, 7, RED_PALE)
    c.save(os.path.join(folder, "insurance.png"))


def study(folder):
    # A mortarboard on a stack of books. The marketplace account's taller tile cuts the sides and a
    # 120 px tile the top and bottom 8 px, so the drawing keeps inside both.
    c = Canvas(240, 88)
    for x, y, w, colour, dark in ((130, 62, 84, BLUE, BLUE_DARK), (138, 48, 74, GREEN, GREEN_DARK),
                                  (126, 34, 80, ORANGE, ORANGE_DARK)):
        c.rounded_rect(x, y, w, 14, 3, colour)
        c.rounded_rect(x + w - 12, y + 3, 9, 8, 1, WHITE)
        c.line(x + 8, y + 7, x + w - 22, y + 7, 2, dark)
    c.rounded_rect(150, 22, 40, 16, 5, GREY_DARK)
    c.polygon([(170, 8), (214, 20), (170, 32), (126, 20)], GREY_DARK)
    c.polygon([(170, 11), (204, 20), (170, 29), (136, 20)], 0xFF6B6A6A)
    c.line(170, 20, 206, 22, 2, YELLOW)
    c.line(206, 22, 206, 36, 2, YELLOW)
    c.circle(206, 38, 3.5, YELLOW)
    c.save(os.path.join(folder, "study.png"))


def health(folder):
    # A heart with a pulse line and a first-aid badge.
    c = Canvas(240, 70)
    heart(c, 180, 34, 25, RED)
    polyline(c, [(150, 34), (165, 34), (171, 22), (179, 48), (187, 28), (192, 34), (210, 34)], 4, WHITE)
    c.circle(218, 54, 13, WHITE)
    c.rounded_rect(215, 46, 6, 16, 1.5, GREEN)
    c.rounded_rect(210, 51, 16, 6, 1.5, GREEN)
    c.save(os.path.join(folder, "health.png"))


def travel(folder):
    # A suitcase under the sun, a paper plane leaving a dotted trail.
    c = Canvas(240, 70)
    c.circle(222, 16, 11, YELLOW)
    polyline(c, [(184, 23), (184, 12), (202, 12), (202, 23)], 4, GREY_DARK)
    card(c, 166, 21, 54, 40, 7, ORANGE)
    for x in (178, 202):
        c.rounded_rect(x, 21, 6, 40, 0, ORANGE_DARK)
    c.circle(193, 41, 6, WHITE)
    c.circle(193, 41, 3, BLUE)
    for x in (176, 210):
        c.circle(x, 63, 3, GREY_DARK)
    c.polygon([(104, 30), (148, 12), (126, 40)], BLUE)
    c.polygon([(126, 40), (148, 12), (124, 30)], BLUE_DARK)
    for i, x in enumerate((118, 106, 94, 82)):
        c.circle(x, 42 + i * 4, 2.2, 0x994781D9)
    c.save(os.path.join(folder, "travel.png"))


def information(folder):
    # A page with an "i" badge.
    c = Canvas(240, 72)
    lined_page(c, 142, 2, 58, 62, 3)
    c.circle(200, 48, 20, BLUE)
    c.circle(200, 38, 3.5, WHITE)
    c.rounded_rect(197, 44, 6, 16, 3, WHITE)
    c.save(os.path.join(folder, "information.png"))


def quizzes(folder):
    # A poll card with one answer chosen, and a question bubble.
    c = Canvas(240, 72)
    card(c, 132, 10, 78, 56, 8, WHITE)
    for i, width in enumerate((36, 26, 32)):
        y = 24 + i * 14
        if i == 1:
            c.circle(146, y, 5, GREEN)
            c.circle(146, y, 2, WHITE)
            c.line(158, y, 158 + width, y, 5, GREEN)
        else:
            c.ring(146, y, 5, 2, GREY_LINE)
            c.line(158, y, 158 + width, y, 5, GREY_LINE)
    c.circle(214, 18, 15, VIOLET)
    c.polygon([(204, 28), (214, 32), (200, 38)], VIOLET)
    question(c, 214, 14, 0.55, WHITE, VIOLET)
    c.save(os.path.join(folder, "quizzes_v2.png"))


def material_aid(folder):
    # An open hand holding out a coin with a heart on it.
    c = Canvas(240, 70)
    c.circle(198, 14, 8, YELLOW)
    c.ring(198, 14, 8, 2, ORANGE)
    c.circle(170, 30, 17, YELLOW)
    c.ring(170, 30, 17, 3, ORANGE)
    heart(c, 170, 30, 8, ORANGE)
    ellipse(c, 172, 58, 34, 8, SKIN)
    ellipse(c, 142, 52, 7, 9, SKIN)
    c.line(146, 57, 176, 57, 1.5, 0xFFF0B27A)
    ellipse(c, 190, 50, 11, 5, 0xFFF5B885)
    c.rounded_rect(202, 46, 32, 22, 6, BLUE_DARK)
    c.rounded_rect(200, 46, 8, 22, 3, BLUE)
    c.save(os.path.join(folder, "material_aid.png"))


def billboard(folder):
    # A cork board on legs with pinned notes; it stands on the grid's one dark tile.
    c = Canvas(240, 70)
    c.line(150, 56, 146, 68, 5, BROWN)
    c.line(218, 56, 222, 68, 5, BROWN)
    c.rounded_rect(134, 2, 100, 58, 6, BROWN)
    c.rounded_rect(139, 7, 90, 48, 3, CORK)
    c.rounded_rect(146, 13, 24, 22, 2, YELLOW)
    c.rounded_rect(176, 11, 24, 30, 2, WHITE)
    for i in range(3):
        c.line(181, 22 + i * 6, 195 - (i % 2) * 5, 22 + i * 6, 2.5, GREY_LINE)
    c.rounded_rect(206, 15, 18, 20, 2, BLUE_PALE)
    c.rounded_rect(148, 40, 40, 10, 2, GREEN_PALE)
    c.rounded_rect(196, 40, 26, 10, 2, RED_PALE)
    for x, y, colour in ((158, 15, RED), (188, 13, BLUE), (215, 17, GREEN_DARK), (168, 42, ORANGE)):
        c.circle(x, y, 3, colour)
    c.save(os.path.join(folder, "billboard.png"))


def vesk_news(folder):
    # A megaphone sounding.
    c = Canvas(240, 72)
    c.rounded_rect(136, 26, 16, 20, 4, GREY_DARK)
    c.polygon([(148, 26), (190, 6), (190, 66), (148, 46)], RED)
    ellipse(c, 190, 36, 6, 30, RED_DARK)
    c.rounded_rect(156, 44, 10, 20, 3, GREY_DARK)
    for radius in (16, 26):
        arc(c, 192, 36, radius, 4, BLUE_DARK, lambda x, y: x > 196 and abs(y - 36) < (x - 192) * 1.1)
    c.save(os.path.join(folder, "vesk", "vesk_news.png"))


def vesk_ideas(folder):
    # A lit bulb beside the sticky notes of an idea board.
    c = Canvas(240, 72)
    c.rounded_rect(124, 24, 32, 32, 3, SHADOW)
    c.rounded_rect(120, 20, 32, 32, 3, YELLOW)
    c.rounded_rect(134, 36, 32, 32, 3, 0xFFA5D6A7)
    for i, width in enumerate((20, 14)):
        c.line(140, 46 + i * 8, 140 + width, 46 + i * 8, 3, GREEN_DARK)
    c.circle(136, 24, 3, RED)
    bulb(c, 200, 36, 15)
    c.save(os.path.join(folder, "vesk", "vesk_ideas.png"))


def ticket(c, x, y, w, h, argb):
    """A ticket with a notch in each short side."""
    def inside(px, py):
        if px < x or px > x + w or py < y or py > y + h:
            return False
        for nx in (x, x + w):
            if (px - nx) ** 2 + (py - y - h / 2) ** 2 <= (h * 0.2) ** 2:
                return False
        return True

    c.fill(inside, (x, y, x + w, y + h), argb)


def vesk_activities(folder):
    # A poster of an event and a ticket to it.
    c = Canvas(240, 90)
    card(c, 156, 4, 64, 80, 5, WHITE)
    c.rounded_rect(162, 10, 52, 38, 3, VIOLET_PALE)
    star(c, 188, 29, 14, 6, YELLOW)
    c.line(166, 58, 206, 58, 5, VIOLET)
    c.line(166, 68, 196, 68, 4, GREY_LINE)
    ticket(c, 116, 52, 60, 30, 0x22000000)
    ticket(c, 112, 48, 60, 30, RED)
    for i in range(4):
        c.rounded_rect(127, 51 + i * 7, 2, 4, 1, WHITE)
    star(c, 152, 63, 8, 3.5, WHITE)
    c.save(os.path.join(folder, "vesk", "vesk_activities.png"))


def vesk_quizzes(folder):
    # A phone with a poll's bars and a question bubble.
    c = Canvas(240, 72)
    c.rounded_rect(128, 6, 40, 30, 10, VIOLET)
    c.polygon([(152, 32), (164, 32), (166, 44)], VIOLET)
    question(c, 148, 18, 0.5, WHITE, VIOLET)
    c.rounded_rect(180, 2, 42, 68, 7, GREY_DARK)
    c.rounded_rect(184, 9, 34, 54, 3, WHITE)
    for i, (width, colour) in enumerate(((24, BLUE), (14, VIOLET), (19, GREEN))):
        c.rounded_rect(188, 16 + i * 12, width, 7, 3, colour)
    c.circle(201, 66, 1.8, WHITE)
    c.save(os.path.join(folder, "vesk", "vesk_quizzes.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    folder = os.path.join(out, "services")
    for draw in (calendar, news, mail, privileges, insurance, study, health, travel, information, quizzes,
                 material_aid, billboard, vesk_news, vesk_ideas, vesk_activities, vesk_quizzes):
        draw(folder)


if __name__ == "__main__":
    main()
