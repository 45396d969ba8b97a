#!/usr/bin/env python3
"""Draws the pictures the messenger tour's chat and attachments show into
app/zanth_common/assets/images/: the channel's picture and seven banner-like pictures of the
portal's sections (an instruction, education, help requests, the company's offer, discounts and
material aid). Plain shapes in the theme's colours, drawn with draw_pictures.py's rasteriser so that
the repository holds their source: run this script again after changing one and commit the PNGs
it writes.

    scripts/art/draw_tour_pictures.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draw_pictures import (GREEN, GREEN_DARK, GREEN_PALE, GREY_DARK, GREY_LINE, PAPER_SHADE,  # noqa: E402
                           WHITE, YELLOW, Canvas, badge, lined_page)

BLUE = 0xFF0047FF
BLUE_PALE = 0xFFE5F0FD
BLUE_SOFT = 0xFFD5E6FB
ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFF1E3
RED = 0xFFE53935
PINK_PALE = 0xFFFDE3E3
SHADOW = 0x1F000000


def banner(ground, blob):
    c = Canvas(360, 240)
    c.rounded_rect(0, 0, 360, 240, 0, ground)
    c.circle(300, 50, 80, blob)
    c.circle(40, 210, 50, blob)
    return c


def channel_avatar(out):
    """The design channel's picture: a pen over a ruler, white on the channel's blue."""
    c = Canvas(64, 64)
    c.circle(32, 32, 32, BLUE)
    c.line(18, 46, 42, 22, 6, WHITE)
    c.polygon([(14, 50), (16, 42), (22, 48)], WHITE)
    c.rounded_rect(40, 14, 10, 10, 2, YELLOW)
    c.save(os.path.join(out, "messenger", "channel_avatar.png"))


def instruction(out):
    """A numbered list of steps, the instruction reader's first header."""
    c = banner(BLUE_PALE, BLUE_SOFT)
    lined_page(c, 120, 30, 120, 180, 0)
    for i in range(3):
        badge(c, 146, 76 + i * 44, 11, GREEN if i == 0 else GREY_LINE, "check")
        c.line(166, 76 + i * 44, 222 - (i % 2) * 20, 76 + i * 44, 6, GREY_LINE)
    c.save(os.path.join(out, "banners", "instr1.png"))


def education(out):
    """A graduation cap over an open book."""
    c = banner(GREEN_PALE, 0xFFD3EDD4)
    c.polygon([(70, 170), (180, 150), (180, 200), (70, 214)], WHITE)
    c.polygon([(290, 170), (180, 150), (180, 200), (290, 214)], PAPER_SHADE)
    c.polygon([(180, 40), (280, 80), (180, 120), (80, 80)], GREEN_DARK)
    c.polygon([(130, 100), (230, 100), (230, 136), (130, 136)], GREEN)
    c.line(260, 86, 260, 130, 4, YELLOW)
    c.circle(260, 134, 7, YELLOW)
    c.save(os.path.join(out, "pages", "education.png"))


def needs_help(out):
    """Two hands holding a heart."""
    c = banner(ORANGE_PALE, 0xFFFFE2C4)
    c.circle(156, 96, 30, RED)
    c.circle(204, 96, 30, RED)
    c.polygon([(128, 110), (232, 110), (180, 166)], RED)
    c.rounded_rect(70, 170, 100, 34, 16, ORANGE)
    c.rounded_rect(190, 170, 100, 34, 16, ORANGE)
    c.save(os.path.join(out, "pages", "needs_help.png"))


def company_offer(out):
    """A gift box with a ribbon."""
    c = banner(PINK_PALE, 0xFFFBD0D0)
    c.rounded_rect(110, 100, 140, 110, 8, RED)
    c.rounded_rect(100, 80, 160, 34, 8, 0xFFF05A57)
    c.rounded_rect(170, 80, 20, 130, 0, YELLOW)
    c.circle(160, 70, 16, YELLOW)
    c.circle(200, 70, 16, YELLOW)
    c.save(os.path.join(out, "banners", "info_banner_company_offer.png"))


def discounts(out):
    """A price tag with a percent sign."""
    c = banner(0xFFFFF8DC, 0xFFFFEDB0)
    c.circle(184, 124, 92, SHADOW)
    c.polygon([(90, 120), (140, 60), (280, 60), (280, 180), (140, 180)], WHITE)
    c.circle(140, 120, 10, PINK_PALE)
    c.circle(196, 98, 12, RED)
    c.circle(240, 146, 12, RED)
    c.line(246, 84, 192, 158, 8, RED)
    c.save(os.path.join(out, "banners", "info_banner_discounts.png"))


def material_aid(out):
    """A wallet with a coin."""
    c = banner(GREEN_PALE, 0xFFD3EDD4)
    c.rounded_rect(90, 70, 180, 120, 16, GREEN_DARK)
    c.rounded_rect(80, 90, 180, 120, 16, GREEN)
    c.rounded_rect(200, 130, 70, 40, 10, GREEN_DARK)
    c.circle(222, 150, 8, YELLOW)
    c.circle(110, 60, 26, YELLOW)
    c.circle(110, 60, 16, 0xFFFFE082)
    c.line(92, 196, 190, 196, 4, GREY_DARK)
    c.save(os.path.join(out, "banners", "info_banner_mat_aid.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    channel_avatar(out)
    instruction(out)
    education(out)
    needs_help(out)
    company_offer(out)
    discounts(out)
    material_aid(out)


if __name__ == "__main__":
    main()
