#!/usr/bin/env python3
"""Draws the task tracker's pictures into app/zanth_common/assets/images/.

The tasks page's header, and the 44 px pictures of its filter menu: all tasks, a running-out
deadline, the tasks set by the user, the done ones, the important ones and the smart filters'
default. Drawn with the kit's rasteriser (draw_pictures.Canvas); run again after a change and
commit the PNGs it writes.

    scripts/art/draw_task_pictures.py [output folder]
"""
import math
import os
import sys

from draw_pictures import GREEN, GREEN_DARK, GREEN_PALE, GREY_LINE, WHITE, Canvas, badge, lined_page

ORANGE = 0xFFFF881B
ORANGE_PALE = 0xFFFFE9D2
BLUE = 0xFF4781D9
BLUE_PALE = 0xFFE1ECFB
YELLOW = 0xFFFFC107
YELLOW_PALE = 0xFFFFF3CD
SKY = 0xFFE8F5E9


def menu_base(pale):
    c = Canvas(44, 44)
    c.circle(22, 22, 22, pale)
    return c


def checklist(c, x, y, rows, tick, line):
    for i in range(rows):
        cy = y + i * 9
        c.rounded_rect(x, cy - 3, 6, 6, 1.5, tick)
        c.line(x + 10, cy, x + 22 - (i % 2) * 4, cy, 2.5, line)


def all_tasks(folder):
    c = menu_base(GREEN_PALE)
    c.rounded_rect(11, 8, 22, 28, 4, WHITE)
    checklist(c, 14, 15, 3, GREEN, GREY_LINE)
    c.save(os.path.join(folder, "all.png"))


def deadline(folder):
    c = menu_base(ORANGE_PALE)
    c.circle(22, 23, 13, WHITE)
    c.ring(22, 23, 13, 3, ORANGE)
    c.line(22, 23, 22, 15, 3, ORANGE)
    c.line(22, 23, 28, 26, 3, ORANGE)
    c.rounded_rect(18, 5, 8, 4, 2, ORANGE)
    c.save(os.path.join(folder, "deadline.png"))


def assigned_by_me(folder):
    c = menu_base(BLUE_PALE)
    c.circle(20, 16, 7, BLUE)
    c.fill(lambda x, y: (x - 20) ** 2 / 144.0 + (y - 36) ** 2 / 100.0 <= 1 and y <= 35, (8, 26, 32, 35), BLUE)
    c.line(28, 30, 36, 22, 3, GREEN)
    c.line(36, 22, 36, 28, 3, GREEN)
    c.line(36, 22, 30, 22, 3, GREEN)
    c.save(os.path.join(folder, "man.png"))


def important(folder):
    c = menu_base(YELLOW_PALE)
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = 15 if i % 2 == 0 else 6.5
        points.append((22 + radius * math.cos(angle), 23 + radius * math.sin(angle)))
    c.polygon(points, YELLOW)
    c.save(os.path.join(folder, "star.png"))


def done(folder):
    c = menu_base(GREEN_PALE)
    badge(c, 22, 22, 14, GREEN, "check")
    c.save(os.path.join(folder, "okay.png"))


def header(out):
    """A desk of task cards on a pale green band: the tasks page's 164-high header."""
    w, h = 540, 164
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 0, SKY)
    c.circle(470, 40, 70, GREEN_PALE)
    c.circle(70, 150, 60, GREEN_PALE)
    # Three cards of a board, the middle one done.
    for i, (x, y) in enumerate(((150, 34), (240, 22), (330, 40))):
        lined_page(c, x, y, 76, 100, 4)
        if i == 1:
            badge(c, x + 64, y + 88, 16, GREEN, "check")
    c.rounded_rect(120, 140, 300, 8, 4, GREEN_DARK)
    c.save(os.path.join(out, "pages", "task_page.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    folder = os.path.join(out, "menu")
    all_tasks(folder)
    deadline(folder)
    assigned_by_me(folder)
    important(folder)
    done(folder)
    header(out)


if __name__ == "__main__":
    main()
