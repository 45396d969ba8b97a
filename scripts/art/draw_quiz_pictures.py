#!/usr/bin/env python3
"""Draws the quizzes' pictures.

Into app/zanth_common/assets/images/quiz/: the survey's and the test's illustrations (the name
block and the dialogs), the finished survey's and the matrix question's default picture. Into
teststand/fixtures/quiz/pictures/: the photos the stand's questions carry, 960x320 (drawn on a
480x160 grid), a plain still life of what a question asks about. Drawn with the kit's rasteriser
(draw_pictures.Canvas); run again after a change and commit the PNGs it writes.

    scripts/art/draw_quiz_pictures.py [app pictures folder] [stand pictures folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures  # noqa: E402
from draw_pictures import GREEN, GREEN_DARK, GREEN_PALE, GREY_LINE, WHITE, Canvas  # noqa: E402

BLUE = 0xFF4781D9
BLUE_PALE = 0xFFE1ECFB
ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFE9D2
VIOLET = 0xFF7E57C2
VIOLET_PALE = 0xFFEDE7F6
YELLOW = 0xFFFFC107
SHADE = 0x22000000


def clipboard(c, x, y, w, h, clip):
    c.rounded_rect(x + 3, y + 4, w, h, 8, SHADE)
    c.rounded_rect(x, y, w, h, 8, WHITE)
    c.rounded_rect(x + w / 2 - 14, y - 6, 28, 12, 5, clip)


def survey(out):
    """A clipboard of questions, one answer ticked."""
    c = Canvas(100, 100)
    c.circle(50, 50, 48, GREEN_PALE)
    clipboard(c, 26, 22, 48, 60, GREEN_DARK)
    for i in range(3):
        cy = 40 + i * 14
        c.ring(36, cy, 5, 2, GREEN if i == 1 else GREY_LINE)
        if i == 1:
            c.circle(36, cy, 2.5, GREEN)
        c.line(46, cy, 66 - (i % 2) * 6, cy, 3, GREY_LINE)
    c.save(os.path.join(out, "quiz", "quiz_img.png"))


def test(out):
    """A test sheet with its marks and a pencil across it."""
    c = Canvas(100, 100)
    c.circle(50, 50, 48, BLUE_PALE)
    clipboard(c, 24, 20, 46, 62, BLUE)
    for i in range(3):
        cy = 38 + i * 14
        c.line(31, cy, 35, cy + 4, 3, GREEN)
        c.line(35, cy + 4, 41, cy - 3, 3, GREEN)
        c.line(46, cy, 62 - (i % 2) * 6, cy, 3, GREY_LINE)
    # The pencil: body, ferrule and point.
    c.line(58, 78, 80, 46, 9, YELLOW)
    c.line(78, 49, 81, 44.5, 9, 0xFFF48FB1)
    c.polygon([(54.5, 76), (61.5, 81), (55, 86)], 0xFFFFE0B2)
    c.circle(55.6, 84.2, 1.6, 0xFF455A64)
    c.save(os.path.join(out, "quiz", "test_pl_img.png"))


def completed(out):
    """A flag over a ticked disc: the survey is over."""
    c = Canvas(100, 100)
    c.circle(50, 50, 48, ORANGE_PALE)
    c.line(34, 20, 34, 80, 4, 0xFF6D4C41)
    c.polygon([(36, 22), (72, 30), (36, 44)], ORANGE)
    c.circle(60, 64, 15, GREEN)
    c.line(53, 64, 58, 69, 4, WHITE)
    c.line(58, 69, 67, 59, 4, WHITE)
    c.save(os.path.join(out, "quiz", "completed.png"))


def default_question(out):
    """The matrix question's picture when it brings none: a speech bubble asking, and a scale."""
    c = Canvas(264, 264)
    c.circle(132, 132, 124, VIOLET_PALE)
    c.rounded_rect(60, 52, 144, 104, 26, SHADE)
    c.rounded_rect(56, 48, 144, 104, 26, WHITE)
    c.polygon([(90, 146), (118, 150), (84, 178)], WHITE)
    # The question mark: a ring whose lower left is covered again, the hook and the dot.
    c.ring(128, 88, 20, 11, VIOLET)
    c.polygon([(104, 90), (128, 90), (128, 114), (104, 114)], WHITE)
    c.line(128, 106, 128, 114, 11, VIOLET)
    c.circle(128, 131, 7, VIOLET)
    # The answer scale, red to green, as the matrix answers run.
    for i, colour in enumerate((0xFFE53935, 0xFFFF881B, 0xFFFFC107, 0xFF9CCC65, 0xFF42AB44)):
        c.rounded_rect(62 + i * 30, 192, 24, 24, 6, colour)
    c.save(os.path.join(out, "quiz", "quiz_default_img.png"))


# The stand's question photos, drawn on a 480x160 grid at twice its size: the page shows them
# across its width.
W, H = 480, 160
SCALE = 2


class PhotoCanvas(Canvas):
    def __init__(self, width, height):
        super().__init__(width * SCALE, height * SCALE)

    def fill(self, inside, box, argb):
        x0, y0, x1, y1 = box
        super().fill(lambda x, y: inside(x / SCALE, y / SCALE), (x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE),
                     argb)



def ground(c, top, bottom):
    c.fill(lambda x, y: True, (0, 0, W, H), top)
    c.fill(lambda x, y: y > H * 0.7, (0, H * 0.7, W, H), bottom)


def celebration(folder):
    """Corporate events: balloons, a cake and garlands."""
    c = PhotoCanvas(W, H)
    ground(c, 0xFFF3E5F5, 0x226A1B9A)
    for i in range(12):
        x0 = i * 40
        c.polygon([(x0, 8), (x0 + 40, 8), (x0 + 20, 30)], (ORANGE, BLUE, GREEN, VIOLET)[i % 4])
    for x, y, colour in ((70, 70, 0xFFE53935), (110, 56, BLUE), (380, 62, GREEN), (420, 76, YELLOW)):
        c.line(x, y + 26, x + 6, 150, 2, 0xFF9E9E9E)
        c.circle(x, y, 24, colour)
        c.circle(x - 8, y - 9, 5, 0x55FFFFFF)
    c.rounded_rect(180, 96, 120, 48, 8, 0xFFFFCCBC)
    c.rounded_rect(196, 70, 88, 30, 8, 0xFFF8BBD0)
    c.rounded_rect(180, 92, 120, 8, 4, WHITE)
    for x in (212, 240, 268):
        c.rounded_rect(x - 3, 48, 6, 22, 2, BLUE_PALE)
        c.circle(x, 43, 5, ORANGE)
    c.save(os.path.join(folder, "events.png"))


def calendar_clock(folder):
    """When it suits: a wall calendar and a clock."""
    c = PhotoCanvas(W, H)
    ground(c, 0xFFE0F7FA, 0x22006064)
    c.rounded_rect(120, 24, 140, 116, 12, WHITE)
    c.rounded_rect(120, 24, 140, 30, 12, 0xFF00838F)
    c.fill(lambda x, y: True, (120, 42, 260, 54), 0xFF00838F)
    for row in range(3):
        for col in range(5):
            colour = ORANGE if (row, col) == (1, 3) else GREY_LINE
            c.rounded_rect(132 + col * 25, 64 + row * 24, 17, 16, 3, colour)
    c.circle(340, 82, 50, WHITE)
    c.ring(340, 82, 50, 6, 0xFF00838F)
    c.line(340, 82, 340, 50, 6, 0xFF455A64)
    c.line(340, 82, 364, 96, 5, 0xFF455A64)
    c.circle(340, 82, 5, ORANGE)
    c.save(os.path.join(folder, "schedule.png"))


def shield(folder):
    """Information security: a shield with a lock before a screen."""
    c = PhotoCanvas(W, H)
    ground(c, 0xFFE8EAF6, 0x22283593)
    c.rounded_rect(80, 30, 170, 100, 10, 0xFF37474F)
    c.rounded_rect(88, 38, 154, 84, 6, 0xFF90CAF9)
    c.rounded_rect(150, 130, 30, 12, 2, 0xFF37474F)
    c.rounded_rect(122, 140, 86, 8, 4, 0xFF37474F)
    for i in range(4):
        c.line(100, 54 + i * 16, 180 - i * 12, 54 + i * 16, 5, 0x88FFFFFF)
    c.polygon([(330, 22), (390, 42), (384, 100), (330, 142), (276, 100), (270, 42)], 0xFF3949AB)
    c.polygon([(330, 34), (378, 50), (373, 97), (330, 130), (287, 97), (282, 50)], 0xFF5C6BC0)
    c.ring(330, 72, 16, 6, WHITE)
    c.rounded_rect(308, 74, 44, 36, 6, WHITE)
    c.circle(330, 88, 5, 0xFF3949AB)
    c.rounded_rect(328, 90, 4, 12, 2, 0xFF3949AB)
    c.save(os.path.join(folder, "security.png"))


def mail(folder):
    """A suspicious letter: an envelope with a hook pulling at it."""
    c = PhotoCanvas(W, H)
    ground(c, 0xFFFFF8E1, 0x22FF6F00)
    c.rounded_rect(130, 40, 190, 100, 8, WHITE)
    c.polygon([(130, 44), (225, 100), (320, 44)], 0xFFFFE0B2)
    c.line(134, 136, 205, 90, 3, GREY_LINE)
    c.line(316, 136, 245, 90, 3, GREY_LINE)
    c.circle(300, 44, 16, 0xFFE53935)
    c.line(300, 34, 300, 46, 5, WHITE)
    c.circle(300, 53, 2.5, WHITE)
    # The hook on its line.
    c.line(390, 0, 390, 80, 3, 0xFF607D8B)
    c.ring(378, 88, 14, 5, 0xFF607D8B)
    c.polygon([(360, 86), (378, 86), (378, 104), (360, 104)], 0xFFFFF8E1)
    c.save(os.path.join(folder, "phishing.png"))


def workplace(folder):
    """The workplace: a desk with a monitor, a lamp, a plant and a chair."""
    c = PhotoCanvas(W, H)
    ground(c, 0xFFF1F8E9, 0x2233691E)
    c.rounded_rect(80, 104, 320, 12, 4, 0xFF8D6E63)
    c.rounded_rect(96, 116, 10, 40, 3, 0xFF6D4C41)
    c.rounded_rect(374, 116, 10, 40, 3, 0xFF6D4C41)
    c.rounded_rect(190, 30, 110, 66, 6, 0xFF37474F)
    c.rounded_rect(196, 36, 98, 54, 4, 0xFFB3E5FC)
    c.rounded_rect(238, 96, 14, 8, 2, 0xFF37474F)
    c.line(130, 104, 140, 56, 4, 0xFF455A64)
    c.line(140, 56, 166, 44, 4, 0xFF455A64)
    c.polygon([(158, 36), (182, 44), (170, 60)], YELLOW)
    c.rounded_rect(330, 80, 30, 24, 4, 0xFFFF8A65)
    for dx, dy in ((-10, -18), (0, -28), (10, -18)):
        c.circle(345 + dx, 78 + dy, 10, GREEN)
    c.rounded_rect(420, 70, 36, 50, 10, BLUE)
    c.rounded_rect(412, 116, 52, 12, 6, BLUE)
    c.line(438, 128, 438, 150, 5, 0xFF455A64)
    c.save(os.path.join(folder, "workplace.png"))


def office(folder):
    """The office: a meeting table, a sofa corner and a coffee machine."""
    c = PhotoCanvas(W, H)
    ground(c, 0xFFFBE9E7, 0x22BF360C)
    for i, x in enumerate((40, 130, 220)):
        c.rounded_rect(x, 20, 70, 60, 4, 0xFFB3E5FC if i != 1 else 0xFFE1F5FE)
        c.line(x + 35, 20, x + 35, 80, 2, WHITE)
    c.rounded_rect(60, 104, 160, 14, 6, 0xFF795548)
    for x in (70, 120, 170):
        c.rounded_rect(x, 86, 26, 18, 8, GREEN)
    c.rounded_rect(290, 96, 110, 36, 12, VIOLET)
    c.rounded_rect(280, 80, 24, 52, 10, VIOLET)
    c.rounded_rect(386, 80, 24, 52, 10, VIOLET)
    c.rounded_rect(426, 60, 34, 70, 6, 0xFF455A64)
    c.rounded_rect(433, 70, 20, 14, 3, 0xFF80DEEA)
    c.rounded_rect(436, 104, 14, 14, 3, WHITE)
    c.save(os.path.join(folder, "office.png"))


STAND_PICTURES = (celebration, calendar_clock, shield, mail, workplace, office)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "app", "zanth_common", "assets", "images")
    stand = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "teststand", "fixtures", "quiz", "pictures")
    survey(out)
    test(out)
    completed(out)
    default_question(out)
    draw_pictures.SS = 2
    for draw in STAND_PICTURES:
        draw(stand)


if __name__ == "__main__":
    main()
