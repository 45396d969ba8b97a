#!/usr/bin/env python3
"""Draws the discounts page's section tiles into app/zanth_common/assets/images/discount/: one
picture a section (discount_insurance_products.png, discount_health.png, discount_shops.png,
discount_beauty_centers.png, discount_legal_support.png, discount_food_delivery_service.png,
discount_educational_programs.png, discount_travel.png, discount_entertainment.png,
discount_catering_services.png). The mobile connection's, which the services grid's tile shares,
is draw_home_cards.py's.

A tile shows its picture at a fixed fraction of its 78 px height, at the picture's own aspect, so
each canvas is 80 x 72 with its drawing filling it. Plain shapes on the rasteriser of
draw_pictures.py; run it again after a change and commit the pictures it writes:

    scripts/art/draw_discounts.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import Canvas, GREEN, GREEN_DARK, GREEN_PALE, GREY_DARK, GREY_LINE, WHITE, YELLOW  # noqa: E402
from draw_home_cards import BLUE, BLUE_DARK, BLUE_PALE, BROWN, ORANGE, RED, RED_PALE, VIOLET, VIOLET_PALE  # noqa: E402

W, H = 80, 72


def percent(c, cx, cy, r, fill):
    c.circle(cx, cy, r, fill)
    c.line(cx - r * 0.45, cy + r * 0.45, cx + r * 0.45, cy - r * 0.45, max(2, r * 0.18), WHITE)
    c.circle(cx - r * 0.38, cy - r * 0.38, r * 0.18, WHITE)
    c.circle(cx + r * 0.38, cy + r * 0.38, r * 0.18, WHITE)


def insurance(c):
    c.polygon([(40, 4), (68, 14), (64, 46), (40, 68), (16, 46), (12, 14)], BLUE_DARK)
    c.polygon([(40, 12), (60, 19), (57, 44), (40, 60), (23, 44), (20, 19)], BLUE_PALE)
    c.line(30, 36, 38, 44, 5, GREEN)
    c.line(38, 44, 52, 28, 5, GREEN)


def health(c):
    c.rounded_rect(14, 14, 52, 44, 8, RED_PALE)
    c.rounded_rect(34, 20, 12, 32, 2, RED)
    c.rounded_rect(24, 30, 32, 12, 2, RED)
    percent(c, 64, 58, 11, GREEN)


def shops(c):
    c.polygon([(12, 24), (68, 24), (62, 66), (18, 66)], ORANGE)
    c.ring(40, 24, 13, 4, BROWN)
    c.rounded_rect(10, 22, 60, 6, 2, BROWN)
    percent(c, 40, 46, 11, GREEN)


def beauty(c):
    c.rounded_rect(20, 30, 16, 38, 4, VIOLET)
    c.rounded_rect(23, 12, 10, 20, 3, RED)
    c.rounded_rect(44, 40, 24, 28, 6, VIOLET_PALE)
    c.rounded_rect(50, 32, 12, 10, 2, VIOLET)
    c.circle(56, 54, 5, WHITE)


def legal(c):
    c.rounded_rect(38, 8, 4, 56, 1, BROWN)
    c.rounded_rect(22, 62, 36, 6, 2, BROWN)
    c.line(14, 20, 66, 20, 4, BROWN)
    for x in (18, 62):
        c.line(x, 20, x - 8, 42, 2, GREY_DARK)
        c.line(x, 20, x + 8, 42, 2, GREY_DARK)
        c.fill(lambda px, py, x=x: py >= 42 and math.hypot(px - x, py - 42) <= 10, (x - 10, 42, x + 10, 52), YELLOW)


def food(c):
    c.rounded_rect(8, 26, 44, 28, 6, RED)
    c.rounded_rect(46, 34, 20, 20, 4, RED)
    c.circle(22, 58, 8, GREY_DARK)
    c.circle(58, 58, 8, GREY_DARK)
    c.circle(22, 58, 3, WHITE)
    c.circle(58, 58, 3, WHITE)
    c.rounded_rect(16, 14, 28, 14, 4, ORANGE)


def education(c):
    c.polygon([(40, 10), (76, 26), (40, 42), (4, 26)], GREY_DARK)
    c.polygon([(20, 34), (60, 34), (60, 54), (40, 62), (20, 54)], BLUE_DARK)
    c.line(70, 28, 70, 52, 2, YELLOW)
    c.circle(70, 54, 4, YELLOW)


def travel(c):
    c.circle(58, 18, 10, YELLOW)
    c.fill(lambda x, y: y > 52 + 4 * math.sin(x / 6), (0, 44, W, H), BLUE)
    c.polygon([(24, 58), (32, 14), (36, 58)], BROWN)
    c.polygon([(32, 16), (8, 26), (14, 30)], GREEN)
    c.polygon([(32, 16), (56, 26), (50, 30)], GREEN_DARK)
    c.rounded_rect(44, 50, 24, 6, 3, RED)


def entertainment(c):
    c.rounded_rect(10, 20, 60, 40, 8, VIOLET)
    c.polygon([(34, 30), (34, 50), (52, 40)], WHITE)
    for x in (16, 28, 40, 52, 64):
        c.circle(x, 14, 3, YELLOW)


def catering(c):
    c.circle(40, 40, 26, GREY_LINE)
    c.circle(40, 40, 19, WHITE)
    c.rounded_rect(6, 14, 4, 52, 2, GREY_DARK)
    c.rounded_rect(70, 14, 4, 52, 2, GREY_DARK)
    c.circle(40, 40, 10, GREEN_PALE)
    c.circle(36, 37, 4, GREEN)
    c.circle(45, 43, 3, RED)


PICTURES = {
    "discount_insurance_products.png": insurance,
    "discount_health.png": health,
    "discount_shops.png": shops,
    "discount_beauty_centers.png": beauty,
    "discount_legal_support.png": legal,
    "discount_food_delivery_service.png": food,
    "discount_educational_programs.png": education,
    "discount_travel.png": travel,
    "discount_entertainment.png": entertainment,
    "discount_catering_services.png": catering,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    os.makedirs(os.path.join(out, "discount"), exist_ok=True)
    for name, draw in PICTURES.items():
        c = Canvas(W, H)
        draw(c)
        c.save(os.path.join(out, "discount", name))


if __name__ == "__main__":
    main()
