#!/usr/bin/env python3
"""Draws the kit's illustrations into app/zanth_common/assets/images/.

The pictures are plain shapes in the theme's colours, drawn here so that the repository holds
their source: run this script again after changing one and commit the PNGs it writes. Only the
standard library is used (a 4x4 supersampling rasteriser and a PNG writer).

    scripts/art/draw_pictures.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis

GREEN = 0xFF42AB44
GREEN_DARK = 0xFF2E7D32
GREEN_PALE = 0xFFE3F2E4
GREY_LINE = 0xFFC9CACC
GREY_TEXT = 0xFF9EA3A8
GREY_DARK = 0xFF585757
WHITE = 0xFFFFFFFF
PAPER_SHADE = 0xFFEEF0F2
YELLOW_PALE = 0x66FFE082
YELLOW = 0xFFFFCA28


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        # Premultiplied RGBA floats.
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, box, argb):
        """Covers the pixels where inside(x, y) holds (in pixel units) with the colour."""
        a = ((argb >> 24) & 0xFF) / 255.0
        r = ((argb >> 16) & 0xFF) / 255.0
        g = ((argb >> 8) & 0xFF) / 255.0
        b = (argb & 0xFF) / 255.0
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.w, int(math.ceil(x1)))
        y1 = min(self.h, int(math.ceil(y1)))
        step = 1.0 / SS
        offsets = [(i + 0.5) * step for i in range(SS)]
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside(px + ox, py + oy):
                            hits += 1
                if not hits:
                    continue
                cover = a * hits / (SS * SS)
                p = self.px[py * self.w + px]
                keep = 1.0 - cover
                p[0] = r * cover + p[0] * keep
                p[1] = g * cover + p[1] * keep
                p[2] = b * cover + p[2] * keep
                p[3] = cover + p[3] * keep

    def circle(self, cx, cy, radius, argb):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius,
                  (cx - radius, cy - radius, cx + radius, cy + radius), argb)

    def ring(self, cx, cy, radius, width, argb):
        inner = radius - width

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner * inner <= d <= radius * radius

        self.fill(inside, (cx - radius, cy - radius, cx + radius, cy + radius), argb)

    def rounded_rect(self, x, y, w, h, radius, argb):
        def inside(px, py):
            if px < x or px > x + w or py < y or py > y + h:
                return False
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius

        self.fill(inside, (x, y, x + w, y + h), argb)

    def polygon(self, points, argb):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(px, py):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result

        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), argb)

    def line(self, x0, y0, x1, y1, width, argb):
        """A segment with round caps."""
        half = width / 2.0
        dx = x1 - x0
        dy = y1 - y0
        length2 = dx * dx + dy * dy

        def inside(px, py):
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            qx = x0 + t * dx
            qy = y0 + t * dy
            return (px - qx) ** 2 + (py - qy) ** 2 <= half * half

        self.fill(inside, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half),
                  argb)

    def save(self, path):
        rows = []
        for y in range(self.h):
            row = bytearray([0])  # filter: none
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                row += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)


def page(c, x, y, w, h, corner):
    """A sheet of paper with its top-right corner folded."""
    c.rounded_rect(x + 3, y + 4, w, h, 8, 0x22000000)
    c.polygon([(x, y + 8), (x + 8, y), (x + w - corner, y), (x + w, y + corner), (x + w, y + h - 8),
               (x + w - 8, y + h), (x + 8, y + h), (x, y + h - 8)], WHITE)
    c.polygon([(x + w - corner, y), (x + w, y + corner), (x + w - corner, y + corner)], PAPER_SHADE)


def empty_results(out):
    c = Canvas(182, 203)
    c.circle(91, 104, 84, GREEN_PALE)
    page(c, 42, 40, 84, 108, 22)
    for i, width in enumerate((56, 48, 60, 36)):
        c.line(56, 76 + i * 16, 56 + width, 76 + i * 16, 6, GREY_LINE)
    # The magnifier over the page's lower right corner.
    c.line(136, 156, 160, 182, 14, GREEN_DARK)
    c.circle(120, 138, 27, 0xB3FFFFFF)
    c.ring(120, 138, 30, 8, GREEN)
    c.save(os.path.join(out, "dialogs", "empty_results.png"))


def light_house(out):
    c = Canvas(182, 203)
    c.circle(91, 104, 84, GREEN_PALE)
    # Beams from the lamp.
    c.polygon([(91, 58), (22, 36), (22, 80)], YELLOW_PALE)
    c.polygon([(91, 58), (160, 36), (160, 80)], YELLOW_PALE)
    # Rocks and the tower, striped.
    c.rounded_rect(40, 166, 102, 22, 11, GREY_TEXT)
    tower = [(72, 74), (110, 74), (120, 170), (62, 170)]
    c.polygon(tower, WHITE)
    for top in (94, 134):
        bottom = top + 20

        def x_at(yy, left):
            t = (yy - 74) / (170 - 74)
            return (72 - 10 * t) if left else (110 + 10 * t)

        c.polygon([(x_at(top, True), top), (x_at(top, False), top), (x_at(bottom, False), bottom),
                   (x_at(bottom, True), bottom)], GREEN)
    c.rounded_rect(86, 148, 10, 22, 5, GREY_DARK)
    # The gallery, the lamp room and the roof.
    c.rounded_rect(64, 68, 54, 8, 3, GREY_DARK)
    c.rounded_rect(76, 48, 30, 20, 4, YELLOW)
    c.line(91, 48, 91, 68, 3, 0x66585757)
    c.polygon([(72, 50), (110, 50), (91, 30)], GREEN_DARK)
    c.circle(91, 29, 4, GREEN_DARK)
    c.save(os.path.join(out, "common", "light_house.png"))


def checklist(c, x, top, line_end):
    """Three rows of a box and a line, the first two boxes ticked; `top` is the first row's middle."""
    for i in range(3):
        y = top + i * 18
        c.rounded_rect(x, y - 6, 12, 12, 3, GREEN if i < 2 else GREY_LINE)
        if i < 2:
            c.line(x + 3, y, x + 5.5, y + 3, 2.2, WHITE)
            c.line(x + 5.5, y + 3, x + 9.5, y - 3, 2.2, WHITE)
        c.line(x + 18, y, line_end, y, 5, GREY_LINE)


def document(out, index):
    size = 96
    c = Canvas(size, size)
    page(c, 16, 8, 62, 80, 18)
    if index == 1:
        # Text.
        for i, width in enumerate((38, 30, 40, 24)):
            c.line(26, 36 + i * 12, 26 + width, 36 + i * 12, 5, GREY_LINE)
        c.line(26, 22, 46, 22, 6, GREEN)
    elif index == 2:
        checklist(c, 24, 32, 66)
    else:
        # A bar chart.
        for i, height in enumerate((22, 40, 30, 48)):
            c.rounded_rect(26 + i * 12, 78 - height, 8, height, 3, GREEN if i % 2 else GREEN_DARK)
        c.line(22, 80, 72, 80, 3, GREY_LINE)
    c.save(os.path.join(out, "information", "doc%d.png" % index))


def pdf_icon(out):
    """A PDF file: a folded page with the red band of its kind and lines of text."""
    c = Canvas(48, 48)
    page(c, 8, 4, 32, 40, 10)
    c.rounded_rect(4, 18, 26, 12, 3, 0xFFE53935)
    for i, x in enumerate((8, 15, 22)):
        c.rounded_rect(x, 21, 5, 6, 1.5, WHITE)
    for i, width in enumerate((18, 14)):
        c.line(14, 35 + i * 5, 14 + width, 35 + i * 5, 2.5, GREY_LINE)
    c.save(os.path.join(out, "your_ideas", "pdf_icon.png"))


def dialog_picture(out, name, pale, strong, mark):
    """The alert dialog's picture of its level: a pale disc, a strong one, a white mark."""
    c = Canvas(100, 100)
    c.circle(50, 50, 48, pale)
    c.circle(50, 50, 34, strong)
    if mark == "check":
        c.line(34, 51, 45, 62, 8, WHITE)
        c.line(45, 62, 67, 39, 8, WHITE)
    elif mark == "star":
        points = []
        for i in range(10):
            angle = -math.pi / 2 + i * math.pi / 5
            radius = 22 if i % 2 == 0 else 9
            points.append((50 + radius * math.cos(angle), 52 + radius * math.sin(angle)))
        c.polygon(points, WHITE)
    elif mark == "question":
        c.ring(50, 41, 11, 7, WHITE)
        # The ring's lower left quarter is covered again: the hook of the question mark.
        c.polygon([(36, 42), (50, 42), (50, 56), (36, 56)], strong)
        c.line(50, 52, 50, 58, 7, WHITE)
        c.circle(50, 68, 4.5, WHITE)
    else:
        c.line(50, 32, 50, 56, 8, WHITE)
        c.circle(50, 67, 5, WHITE)
    c.save(os.path.join(out, "dialogs", name + ".png"))


def delete_attention(out):
    """A sheet with an attention badge: a file that could not be taken."""
    c = Canvas(100, 100)
    c.circle(50, 50, 48, 0xFFFFF1D6)
    page(c, 26, 18, 44, 58, 14)
    for i, width in enumerate((26, 20, 28)):
        c.line(33, 38 + i * 10, 33 + width, 38 + i * 10, 4, GREY_LINE)
    c.circle(68, 70, 16, 0xFFFFA000)
    c.line(68, 62, 68, 72, 5, WHITE)
    c.circle(68, 78, 3, WHITE)
    c.save(os.path.join(out, "billboards", "billboard_delete_attention.png"))


def notes_logo(out):
    """The notes service's badge in the password dialog: a page with lines on a green tile."""
    c = Canvas(72, 72)
    c.rounded_rect(0, 0, 72, 72, 14, GREEN)
    c.rounded_rect(18, 12, 36, 48, 5, WHITE)
    for i, width in enumerate((20, 16, 22, 12)):
        c.line(25, 24 + i * 9, 25 + width, 24 + i * 9, 3.5, GREEN_DARK if i == 0 else GREY_LINE)
    c.save(os.path.join(out, "logo", "dazez_notes_back_logo.png"))


def notes_page_logo(out):
    """The notes service's mark in the password page's tile: the page with lines, no ground."""
    c = Canvas(50, 50)
    c.rounded_rect(9, 3, 32, 44, 5, GREEN)
    c.rounded_rect(12, 6, 26, 38, 3, WHITE)
    for i, width in enumerate((18, 14, 18, 10)):
        c.line(16, 14 + i * 8, 16 + width, 14 + i * 8, 3, GREEN_DARK if i == 0 else GREY_LINE)
    c.save(os.path.join(out, "logo", "dazez_notes_logo.png"))


def info_bubbles(out):
    """The messenger's placeholder beside the room list: two speech bubbles on a pale disc."""
    c = Canvas(120, 120)
    c.circle(60, 60, 58, GREEN_PALE)
    # The other's bubble, behind, with its tail to the left.
    c.rounded_rect(14, 26, 62, 40, 12, WHITE)
    c.polygon([(22, 60), (34, 60), (18, 74)], WHITE)
    for i, width in enumerate((38, 26)):
        c.line(26, 40 + i * 12, 26 + width, 40 + i * 12, 5, GREY_LINE)
    # One's own bubble, in front, with its tail to the right.
    c.rounded_rect(44, 58, 62, 36, 12, GREEN)
    c.polygon([(90, 90), (102, 90), (106, 104)], GREEN)
    for i, width in enumerate((36, 22)):
        c.line(56, 70 + i * 11, 56 + width, 70 + i * 11, 5, WHITE)
    c.save(os.path.join(out, "information", "ib-info.png"))


def idea(out):
    """A lit bulb with its rays: what the channel entry page shows."""
    c = Canvas(240, 240)
    c.circle(120, 124, 104, GREEN_PALE)
    for angle in range(-150, -20, 26):
        rad = math.radians(angle)
        c.line(120 + 70 * math.cos(rad), 104 + 70 * math.sin(rad),
               120 + 92 * math.cos(rad), 104 + 92 * math.sin(rad), 7, YELLOW)
    c.circle(120, 104, 52, YELLOW_PALE)
    c.circle(120, 104, 44, YELLOW)
    c.polygon([(92, 132), (148, 132), (140, 158), (100, 158)], YELLOW)
    c.line(108, 118, 120, 100, 4, 0xFFFFA000)
    c.line(120, 100, 132, 118, 4, 0xFFFFA000)
    c.line(120, 100, 120, 156, 4, 0xFFFFA000)
    for i in range(3):
        c.rounded_rect(100, 160 + i * 11, 40, 8, 4, GREY_DARK if i < 2 else GREEN_DARK)
    c.circle(120, 196, 7, GREEN_DARK)
    c.save(os.path.join(out, "messenger", "idea_colored.png"))


def lined_page(c, x, y, w, h, lines):
    page(c, x, y, w, h, w // 4)
    for i in range(lines):
        c.line(x + 12, y + 26 + i * 14, x + w - 16 - (i % 2) * 14, y + 26 + i * 14, 5, GREY_LINE)


def badge(c, cx, cy, radius, fill, mark):
    """A round badge with a white check or plus on it."""
    c.circle(cx, cy, radius, fill)
    r = radius * 0.45
    if mark == "check":
        c.line(cx - r, cy, cx - r * 0.25, cy + r * 0.7, radius * 0.28, WHITE)
        c.line(cx - r * 0.25, cy + r * 0.7, cx + r, cy - r * 0.6, radius * 0.28, WHITE)
    else:
        c.line(cx - r, cy, cx + r, cy, radius * 0.28, WHITE)
        c.line(cx, cy - r, cx, cy + r, radius * 0.28, WHITE)


def bulb(c, cx, cy, r):
    """A lit bulb of radius r centred at (cx, cy), its screw base below."""
    c.circle(cx, cy, r * 1.18, YELLOW_PALE)
    c.circle(cx, cy, r, YELLOW)
    c.polygon([(cx - r * 0.62, cy + r * 0.62), (cx + r * 0.62, cy + r * 0.62), (cx + r * 0.45, cy + r * 1.2),
               (cx - r * 0.45, cy + r * 1.2)], YELLOW)
    c.line(cx - r * 0.28, cy + r * 0.3, cx, cy - r * 0.1, r * 0.09, 0xFFFFA000)
    c.line(cx, cy - r * 0.1, cx + r * 0.28, cy + r * 0.3, r * 0.09, 0xFFFFA000)
    c.line(cx, cy - r * 0.1, cx, cy + r * 1.15, r * 0.09, 0xFFFFA000)
    for i in range(3):
        c.rounded_rect(cx - r * 0.45, cy + r * (1.24 + i * 0.26), r * 0.9, r * 0.19, r * 0.09,
                       GREY_DARK if i < 2 else GREEN_DARK)


def tour_hint(out):
    """The tours' bubble hint: a lit bulb, 60 by 42 at twice the size."""
    c = Canvas(120, 84)
    bulb(c, 60, 30, 17)
    os.makedirs(os.path.join(out, "intros"), exist_ok=True)
    c.save(os.path.join(out, "intros", "hint.png"))


def ideas_pictures(out):
    """The ideas service's main page: its header and the create card's illustration."""
    # The header, shown cover-fitted and aligned to its bottom centre: a bulb among notes and
    # hands raised for it on a pale green ground.
    w, h = 720, 330
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 0, GREEN_PALE)
    c.circle(610, 60, 120, 0xFFD3EBD5)
    c.circle(90, 300, 110, 0xFFD3EBD5)
    for angle in range(-160, -10, 25):
        rad = math.radians(angle)
        c.line(360 + 92 * math.cos(rad), 170 + 92 * math.sin(rad),
               360 + 118 * math.cos(rad), 170 + 118 * math.sin(rad), 9, YELLOW)
    bulb(c, 360, 170, 62)
    # Notes pinned on either side.
    for x, y, lines in ((150, 96, 4), (500, 120, 3)):
        lined_page(c, x, y, 84, 104, lines)
    badge(c, 222, 196, 18, GREEN, "plus")
    badge(c, 572, 210, 18, GREEN, "check")
    # The ground the bulb stands on, at the picture's bottom.
    c.rounded_rect(120, 318, 480, 12, 6, GREEN_DARK)
    c.save(os.path.join(out, "pages", "yourIdeas.png"))

    # The create card's illustration, anchored to its bottom right: a draft under a bulb.
    w, h = 320, 200
    c = Canvas(w, h)
    c.circle(214, 150, 120, GREEN_PALE)
    lined_page(c, 96, 76, 104, 124, 5)
    bulb(c, 246, 74, 40)
    badge(c, 196, 176, 22, GREEN, "plus")
    c.save(os.path.join(out, "your_ideas", "create_idea.png"))


def idea_wizard_pictures(out):
    """The idea wizard's header, its two scope tiles, the thanks' confetti and the virus question."""
    # The header: a draft with a pencil under a lit bulb, on a pale green band.
    w, h = 720, 328
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 0, GREEN_PALE)
    c.circle(640, 40, 130, 0xFFD3EBD5)
    c.circle(70, 300, 100, 0xFFD3EBD5)
    lined_page(c, 250, 110, 150, 180, 6)
    c.line(430, 270, 520, 150, 14, YELLOW)
    c.line(430, 270, 438, 259, 14, GREY_DARK)
    bulb(c, 470, 110, 50)
    badge(c, 392, 280, 22, GREEN, "plus")
    c.save(os.path.join(out, "pages", "create_idea.png"))
    # The whole organisation: three buildings; my region: one building under a pin.
    c = Canvas(160, 104)
    for x, top, tone in ((26, 40, 0xFFD3EBD5), (62, 18, GREEN), (100, 46, 0xFFD3EBD5)):
        c.rounded_rect(x, top, 34, 96 - top, 4, tone)
        for wy in range(top + 10, 88, 14):
            c.rounded_rect(x + 8, wy, 18, 6, 2, WHITE)
    c.rounded_rect(14, 94, 132, 6, 3, GREEN_DARK)
    c.save(os.path.join(out, "your_ideas", "global.png"))
    c = Canvas(160, 104)
    c.circle(80, 92, 40, GREEN_PALE)
    c.rounded_rect(62, 52, 36, 44, 4, GREEN)
    for wy in (60, 74):
        c.rounded_rect(70, wy, 20, 6, 2, WHITE)
    c.circle(80, 26, 18, 0xFFE53935)
    c.circle(80, 26, 7, WHITE)
    c.polygon([(66, 34), (94, 34), (80, 52)], 0xFFE53935)
    c.save(os.path.join(out, "your_ideas", "only_region.png"))
    # Confetti over the thanks' star: scattered bits in the theme's colours.
    c = Canvas(360, 140)
    colours = (GREEN, YELLOW, 0xFF64B5F6, 0xFFE57373, GREEN_DARK)
    for i in range(46):
        x = (i * 73) % 350 + 5
        y = (i * 37) % 130 + 5
        if i % 3 == 0:
            c.circle(x, y, 3.5, colours[i % 5])
        else:
            angle = math.radians((i * 47) % 180)
            c.line(x, y, x + 10 * math.cos(angle), y + 10 * math.sin(angle), 4, colours[i % 5])
    c.save(os.path.join(out, "your_ideas", "confetti.png"))
    dialog_picture(out, "dialog_confirmation_alt", 0xFFFFF1D6, 0xFFFFA000, "question")


def idea_faq_picture(out):
    """The ideas' rules page: a rules sheet beside a lit bulb and a question badge, on a pale green disc."""
    c = Canvas(300, 180)
    c.circle(150, 92, 86, GREEN_PALE)
    lined_page(c, 84, 34, 92, 118, 5)
    bulb(c, 206, 70, 28)
    c.circle(110, 146, 20, GREEN)
    c.ring(110, 140, 7, 4.5, WHITE)
    c.polygon([(101, 140), (110, 140), (110, 149), (101, 149)], GREEN)
    c.line(110, 146, 110, 150, 4.5, WHITE)
    c.circle(110, 157, 3, WHITE)
    c.save(os.path.join(out, "your_ideas", "faq.png"))


def information_pictures(out):
    """The company information page's cards and the history and mission pages' headers."""
    folder = os.path.join(out, "information")
    # The history: an office building with lit windows.
    c = Canvas(160, 120)
    c.rounded_rect(40, 22, 70, 98, 6, WHITE)
    c.rounded_rect(110, 52, 40, 68, 6, PAPER_SHADE)
    for row in range(4):
        for col in range(3):
            c.rounded_rect(50 + col * 20, 34 + row * 20, 12, 12, 2, YELLOW if (row + col) % 3 == 0 else GREY_LINE)
    c.rounded_rect(66, 100, 18, 20, 3, GREEN_DARK)
    c.save(os.path.join(folder, "company.png"))
    # The mission: a target hit by an arrow.
    c = Canvas(140, 120)
    for radius, colour in ((52, WHITE), (40, GREEN), (28, WHITE), (16, GREEN)):
        c.circle(78, 66, radius, colour)
    c.line(78, 66, 128, 16, 6, GREY_DARK)
    c.polygon([(120, 10), (136, 6), (132, 22)], YELLOW)
    c.save(os.path.join(folder, "mission.png"))
    # The insurance: a shield with a check.
    c = Canvas(140, 140)
    c.polygon([(70, 16), (118, 34), (112, 88), (70, 126), (28, 88), (22, 34)], WHITE)
    c.polygon([(70, 28), (106, 42), (101, 84), (70, 112), (39, 84), (34, 42)], GREEN)
    badge(c, 70, 70, 20, GREEN_DARK, "check")
    c.save(os.path.join(folder, "insurance.png"))
    # The discounts: a price tag with a percent sign.
    c = Canvas(90, 54)
    c.polygon([(14, 27), (30, 6), (84, 6), (84, 48), (30, 48)], WHITE)
    c.circle(30, 27, 5, 0xFFFDE3E3)
    c.circle(50, 19, 5, 0xFFE53935)
    c.circle(68, 35, 5, 0xFFE53935)
    c.line(70, 14, 48, 40, 4, 0xFFE53935)
    c.save(os.path.join(folder, "discount.png"))
    # The salary card: a bank card.
    c = Canvas(160, 110)
    c.rounded_rect(30, 20, 120, 78, 12, GREEN_DARK)
    c.rounded_rect(14, 30, 120, 78, 12, GREEN)
    c.rounded_rect(28, 50, 24, 18, 4, YELLOW)
    for i in range(4):
        c.line(28 + i * 24, 86, 42 + i * 24, 86, 4, WHITE)
    c.save(os.path.join(folder, "card.png"))

    # The instruction reader's default header: a numbered list of steps on a pale band.
    c = Canvas(720, 330)
    c.rounded_rect(0, 0, 720, 330, 0, 0xFFE5F0FD)
    c.circle(620, 70, 110, 0xFFD5E6FB)
    lined_page(c, 250, 50, 220, 250, 0)
    for i in range(4):
        badge(c, 290, 100 + i * 50, 14, GREEN if i < 2 else GREY_LINE, "check")
        c.line(318, 100 + i * 50, 430 - (i % 2) * 30, 100 + i * 50, 8, GREY_LINE)
    c.save(os.path.join(out, "banners", "instr2.png"))

    pages = os.path.join(out, "pages")
    # The history's header: a timeline of milestones on a pale band.
    w, h = 540, 164
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 0, 0xFFEDE5FD)
    c.line(40, 110, 500, 110, 6, 0xFFCDB5F9)
    for i, x in enumerate((80, 190, 300, 410)):
        c.circle(x, 110, 14, GREEN if i == 3 else WHITE)
        c.rounded_rect(x - 34, 40, 68, 44, 8, WHITE)
        c.line(x - 22, 56, x + 22, 56, 5, GREY_LINE)
        c.line(x - 22, 70, x + 8, 70, 5, GREY_LINE)
    c.save(os.path.join(pages, "history.png"))
    # The mission's header: the target among the values' badges.
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 0, GREEN_PALE)
    for radius, colour in ((62, WHITE), (48, GREEN), (34, WHITE), (20, GREEN)):
        c.circle(270, 84, radius, colour)
    for x, y in ((110, 60), (150, 120), (400, 54), (440, 116)):
        badge(c, x, y, 18, GREEN_DARK, "check")
    c.save(os.path.join(pages, "mission.png"))


def services_pictures(out):
    """The self-service workspace's tiles and the claims menu's rows."""
    folder = os.path.join(out, "services")
    # Claims: a filled-in form with a green check.
    c = Canvas(120, 120)
    lined_page(c, 18, 8, 72, 96, 5)
    badge(c, 88, 88, 24, GREEN, "check")
    c.save(os.path.join(folder, "issue_invoice.png"))
    # Certificates: two sheets, the front one sealed.
    c = Canvas(120, 120)
    lined_page(c, 34, 4, 68, 88, 4)
    lined_page(c, 16, 20, 68, 88, 4)
    c.circle(62, 88, 14, 0xFF7E57C2)
    c.polygon([(54, 96), (50, 116), (58, 110), (62, 118), (62, 98)], 0xFF7E57C2)
    c.polygon([(70, 96), (74, 116), (66, 110), (62, 118), (62, 98)], 0xFF5E35B1)
    c.circle(62, 88, 8, 0xFFD1C4E9)
    c.save(os.path.join(folder, "claims.png"))
    # Pass blocking: a pass card with a padlock.
    c = Canvas(112, 96)
    c.rounded_rect(6, 14, 80, 56, 8, 0x22000000)
    c.rounded_rect(4, 10, 80, 56, 8, WHITE)
    c.rounded_rect(4, 10, 80, 14, 7, 0xFF29B6F6)
    c.circle(24, 44, 10, GREY_LINE)
    c.line(42, 40, 72, 40, 5, GREY_LINE)
    c.line(42, 52, 64, 52, 5, GREY_LINE)
    c.ring(86, 56, 14, 5, GREY_DARK)
    c.rounded_rect(68, 58, 36, 30, 6, 0xFF0288D1)
    c.circle(86, 70, 4, WHITE)
    c.line(86, 72, 86, 80, 4, WHITE)
    c.save(os.path.join(folder, "block_id.png"))
    # The service desk: a monitor with a wrench across it.
    c = Canvas(150, 120)
    c.rounded_rect(14, 10, 122, 78, 8, GREY_DARK)
    c.rounded_rect(20, 16, 110, 64, 4, 0xFFE1F5FE)
    c.polygon([(64, 88), (86, 88), (92, 106), (58, 106)], GREY_DARK)
    c.rounded_rect(46, 104, 58, 8, 4, GREY_DARK)
    c.line(52, 66, 92, 30, 9, 0xFF0277BD)
    c.ring(98, 26, 12, 6, 0xFF0277BD)
    c.circle(104, 20, 5, 0xFFE1F5FE)
    c.save(os.path.join(folder, "8888.png"))
    # Menu rows: money for material aid, a note for supply, a person for recruitment.
    c = Canvas(44, 44)
    c.circle(22, 22, 22, GREEN_PALE)
    c.rounded_rect(8, 14, 28, 17, 4, GREEN)
    c.circle(22, 22.5, 5, GREEN_PALE)
    c.save(os.path.join(folder, "postcash.png"))
    c = Canvas(44, 44)
    c.circle(22, 22, 22, GREEN_PALE)
    c.rounded_rect(12, 9, 20, 26, 3, WHITE)
    for i in range(3):
        c.line(16, 16 + i * 6, 28, 16 + i * 6, 2.5, GREEN)
    c.save(os.path.join(folder, "note.png"))
    c = Canvas(44, 44)
    c.circle(22, 22, 22, GREEN_PALE)
    c.circle(22, 16, 7, GREEN)
    c.fill(lambda x, y: (x - 22) ** 2 / 144.0 + (y - 36) ** 2 / 100.0 <= 1 and y <= 35, (10, 26, 34, 35), GREEN)
    c.save(os.path.join(folder, "person.png"))


def cabinet_pictures(out):
    """The manager's cabinet tiles: the team and the analytics."""
    # The team: three people, the middle one in front.
    c = Canvas(140, 120)
    for cx, shade, head in ((38, 0xFF81C784, 0xFFFFCC80), (102, 0xFF4FC3F7, 0xFFFFB74D)):
        c.circle(cx, 40, 16, head)
        c.fill(lambda x, y, cx=cx: (x - cx) ** 2 / 676.0 + (y - 100) ** 2 / 1296.0 <= 1 and y <= 100,
               (cx - 26, 64, cx + 26, 100), shade)
    c.circle(70, 48, 19, 0xFFFFCC80)
    c.fill(lambda x, y: (x - 70) ** 2 / 961.0 + (y - 118) ** 2 / 1600.0 <= 1 and y <= 118, (39, 78, 101, 118), GREEN)
    c.save(os.path.join(out, "common", "staff.png"))
    # The analytics: a ring chart beside rising bars.
    c = Canvas(140, 120)
    c.ring(44, 60, 30, 14, GREEN)
    c.fill(lambda x, y: x >= 44 and y <= 60 and 16 ** 2 <= (x - 44) ** 2 + (y - 60) ** 2 <= 30 ** 2,
           (44, 30, 74, 60), 0xFFFF881B)
    for i, height in enumerate((30, 52, 76)):
        c.rounded_rect(86 + i * 16, 100 - height, 12, height, 3, (0xFF4781D9, 0xFF7B4FD6, GREEN)[i])
    c.rounded_rect(80, 102, 56, 4, 2, GREY_DARK)
    c.save(os.path.join(out, "services", "analytics.png"))


def mail_pictures(out):
    """The mailbox's folder rows and a letter's attachment notice: 48 px marks drawn in the ink of
    each row's tile, so that they read on the tile in both themes."""
    folder = os.path.join(out, "mail")
    ink = 0xFF3C4650
    # A letter: an envelope with its flap.
    c = Canvas(48, 48)
    c.rounded_rect(6, 12, 36, 26, 4, ink)
    c.rounded_rect(9, 15, 30, 20, 2, WHITE)
    c.line(10, 17, 24, 28, 3, ink)
    c.line(38, 17, 24, 28, 3, ink)
    c.save(os.path.join(folder, "message.png"))
    # A draft: a page with a pencil across it.
    c = Canvas(48, 48)
    c.rounded_rect(9, 6, 26, 34, 3, ink)
    c.rounded_rect(12, 9, 20, 28, 2, WHITE)
    for y in (15, 21, 27):
        c.line(15, y, 27, y, 2, GREY_TEXT)
    c.line(22, 40, 40, 20, 6, 0xFFFFA000)
    c.polygon([(19, 43), (20, 37), (25, 42)], ink)
    c.save(os.path.join(folder, "draft.png"))
    # Sent: a paper plane.
    c = Canvas(48, 48)
    c.polygon([(6, 22), (42, 8), (30, 40), (23, 29)], ink)
    c.polygon([(23, 29), (42, 8), (26, 36)], 0xFF6B7680)
    c.polygon([(12, 22), (38, 12), (22, 27)], WHITE)
    c.save(os.path.join(folder, "sent.png"))
    # Trash: a bin with its lid.
    c = Canvas(48, 48)
    c.rounded_rect(10, 10, 28, 5, 2, ink)
    c.rounded_rect(19, 6, 10, 6, 2, ink)
    c.polygon([(12, 17), (36, 17), (33, 42), (15, 42)], ink)
    for x in (19, 24, 29):
        c.line(x, 22, x, 37, 2, WHITE)
    c.save(os.path.join(folder, "trash.png"))
    # A folder of one's own: a tab and a body.
    c = Canvas(48, 48)
    c.rounded_rect(5, 10, 18, 10, 3, 0xFF0288D1)
    c.rounded_rect(5, 14, 38, 26, 4, 0xFF0288D1)
    c.rounded_rect(5, 19, 38, 21, 4, 0xFF29B6F6)
    c.save(os.path.join(folder, "folder.png"))
    # An attachment: a paper clip, three straight legs joined by half rings.
    c = Canvas(48, 48)
    grey = GREY_TEXT
    width = 3.5

    def half_ring(cx, cy, radius, upper):
        inner = radius - width

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner * inner <= d <= radius * radius and ((y <= cy) if upper else (y >= cy))

        c.fill(inside, (cx - radius, cy - radius, cx + radius, cy + radius), grey)

    # The outer loop: left leg from the bottom bend up to the top bend, right leg down.
    half_ring(24.25, 14, 8, True)
    c.line(18, 14, 18, 36, width, grey)
    c.line(30.5, 14, 30.5, 32, width, grey)
    half_ring(21.75, 36, 5.5, False)
    # The inner leg rises from the bottom bend towards the top.
    c.line(23.5, 17, 23.5, 36, width, grey)
    c.save(os.path.join(folder, "clip.png"))


def calendar_pictures(out):
    """The calendar's view sheet: a sheet of a calendar with what each view shows on it."""
    def sheet(c):
        c.rounded_rect(4, 8, 40, 36, 6, WHITE)
        c.rounded_rect(4, 8, 40, 11, 6, GREY_DARK)
        c.fill(lambda x, y: True, (4, 14, 44, 19), GREY_DARK)
        for x in (14, 34):
            c.rounded_rect(x - 2, 3, 4, 10, 2, GREY_LINE)
    # The week: seven columns of days.
    c = Canvas(48, 48)
    sheet(c)
    for i in range(7):
        c.rounded_rect(7 + i * 5, 23, 4, 17, 1, (GREEN if i == 2 else GREY_LINE))
    c.save(os.path.join(out, "calendar", "date_calendar.png"))
    # The list: lines of events beside their dots.
    c = Canvas(48, 48)
    sheet(c)
    for i in range(3):
        c.circle(11, 26 + i * 6, 2, (0xFFFF881B, GREEN, 0xFF4781D9)[i])
        c.rounded_rect(16, 25 + i * 6, 24, 3, 1, GREY_LINE)
    c.save(os.path.join(out, "calendar", "date_calendar_1.png"))
    # The day: one day's timetable with a meeting on it.
    c = Canvas(48, 48)
    sheet(c)
    for i in range(4):
        c.rounded_rect(8, 24 + i * 5, 32, 1, 0, GREY_LINE)
    c.rounded_rect(16, 26, 22, 9, 2, GREEN)
    c.save(os.path.join(out, "calendar", "date_calendar_2.png"))
    # The year: a grid of months, holidays in red.
    c = Canvas(48, 48)
    sheet(c)
    for row in range(3):
        for col in range(4):
            c.rounded_rect(8 + col * 8, 23 + row * 6, 6, 4, 1, (0xFFF23030 if (row, col) == (0, 0) else GREY_LINE))
    c.save(os.path.join(out, "calendar", "date_calendar_3.png"))
    answer_pictures(out)


def answer_pictures(out):
    """The event card's place pin and the answers' tiles: a hand-over and a maybe."""
    blue = 0xFF4781D9
    # The place: a pin with a hole.
    c = Canvas(40, 40)
    c.circle(20, 15, 11, GREEN)
    c.polygon([(10, 19), (30, 19), (20, 36)], GREEN)
    c.circle(20, 15, 4, WHITE)
    c.save(os.path.join(out, "common", "location.png"))
    # Delegate: a person and an arrow passing on to the right.
    c = Canvas(40, 40)
    c.circle(14, 12, 6, GREEN)
    c.rounded_rect(5, 21, 18, 13, 6, GREEN)
    c.line(22, 20, 34, 20, 3, GREEN)
    c.polygon([(30, 14), (37, 20), (30, 26)], GREEN)
    c.save(os.path.join(out, "calendar", "delegate.png"))
    # Tentative: a clock face whose hands stop short of a full answer.
    c = Canvas(40, 40)
    c.ring(20, 20, 15, 3, blue)
    c.line(20, 20, 20, 11, 3, blue)
    c.line(20, 20, 27, 24, 3, blue)
    c.save(os.path.join(out, "calendar", "tentative.png"))


def bun(c, cx, cy, r):
    """A round glazed bun: the points of the points programme."""
    c.circle(cx, cy + r * 0.08, r, 0xFFC97B2D)
    c.circle(cx, cy - r * 0.05, r * 0.86, 0xFFF2A44B)
    c.ring(cx, cy - r * 0.05, r * 0.45, r * 0.16, 0xFFFFE0A3)
    c.circle(cx - r * 0.3, cy - r * 0.4, r * 0.12, WHITE)


def motivation_pictures(out):
    """The points programme's pictures: the bun, its dialogs' and tiles' illustrations."""
    folder = os.path.join(out, "motivation")
    c = Canvas(48, 48)
    bun(c, 24, 24, 21)
    c.save(os.path.join(folder, "bun.png"))
    # The campaign: a flag on a hill with buns around it.
    c = Canvas(200, 160)
    c.fill(lambda x, y: (x - 100) ** 2 / 8100.0 + (y - 160) ** 2 / 3600.0 <= 1, (10, 100, 190, 160), GREEN_PALE)
    c.line(100, 40, 100, 118, 5, GREY_DARK)
    c.polygon([(102, 40), (150, 54), (102, 70)], GREEN)
    bun(c, 46, 112, 18)
    bun(c, 156, 118, 14)
    c.save(os.path.join(folder, "campaign.png"))
    # The terms: an open book with a lamp above it.
    c = Canvas(200, 160)
    c.polygon([(20, 70), (98, 84), (98, 150), (20, 136)], WHITE)
    c.polygon([(180, 70), (102, 84), (102, 150), (180, 136)], PAPER_SHADE)
    for i in range(4):
        c.line(34, 92 + i * 12, 84, 101 + i * 12, 3, GREY_LINE)
        c.line(116, 101 + i * 12, 166, 92 + i * 12, 3, GREY_LINE)
    c.circle(100, 36, 22, YELLOW)
    c.rounded_rect(90, 56, 20, 12, 3, GREY_DARK)
    c.save(os.path.join(folder, "info.png"))
    # Achievements: a cup.
    c = Canvas(64, 64)
    c.polygon([(14, 8), (50, 8), (46, 34), (18, 34)], YELLOW)
    c.ring(12, 18, 8, 4, YELLOW)
    c.ring(52, 18, 8, 4, YELLOW)
    c.rounded_rect(28, 34, 8, 12, 2, 0xFFFFA000)
    c.rounded_rect(18, 46, 28, 10, 3, GREY_DARK)
    c.save(os.path.join(folder, "achievements.png"))
    # The list tiles' marks: a flag for a campaign, a cup for a competition.
    c = Canvas(56, 56)
    c.line(18, 10, 18, 48, 4, WHITE)
    c.polygon([(20, 10), (42, 18), (20, 26)], WHITE)
    c.save(os.path.join(folder, "campaign_tile.png"))
    c = Canvas(56, 56)
    c.polygon([(16, 12), (40, 12), (37, 30), (19, 30)], WHITE)
    c.rounded_rect(25, 30, 6, 8, 2, WHITE)
    c.rounded_rect(18, 38, 20, 7, 2, WHITE)
    c.save(os.path.join(folder, "competition_tile.png"))
    common = os.path.join(out, "common")
    c = Canvas(52, 52)
    c.circle(26, 26, 26, GREEN_PALE)
    c.circle(26, 20, 9, GREEN)
    c.fill(lambda x, y: (x - 26) ** 2 / 256.0 + (y - 44) ** 2 / 144.0 <= 1 and y <= 43, (10, 32, 42, 43), GREEN)
    c.save(os.path.join(common, "user_circle.png"))
    c = Canvas(48, 48)
    c.rounded_rect(4, 6, 32, 24, 8, GREEN)
    c.polygon([(10, 28), (8, 38), (20, 29)], GREEN)
    c.rounded_rect(18, 18, 26, 20, 7, 0xFF81C784)
    c.polygon([(38, 36), (42, 44), (32, 37)], 0xFF81C784)
    c.save(os.path.join(common, "discuss.png"))
    # The discussion link of the content pages draws the same bubbles from the messenger's folder.
    c.save(os.path.join(out, "messenger", "discuss.png"))
    # A task still being made: a striped road cone on its base, in a light circle.
    c = Canvas(100, 100)
    c.circle(50, 50, 48, 0xFFFFF1D6)
    c.polygon([(43, 22), (57, 22), (70, 72), (30, 72)], 0xFFFF881B)
    c.polygon([(39.5, 36), (60.5, 36), (63.5, 48), (36.5, 48)], WHITE)
    c.polygon([(34, 58), (66, 58), (68.5, 68), (31.5, 68)], WHITE)
    c.rounded_rect(24, 70, 52, 8, 3, 0xFFC96A12)
    c.save(os.path.join(common, "alert_2.png"))


# The shop's goods at the stand: one picture each, stored as files of the file-storage fixture.
PRODUCTS = [
    ("hoodie", 0xFF42AB44), ("mug", 0xFF4781D9), ("cap", 0xFFF16C6C), ("tshirt", 0xFFFFA000),
    ("notebook", 0xFF7E57C2), ("ticket", 0xFF29B6F6), ("book", 0xFF8D6E63), ("promo", 0xFFFFCB05),
    ("bottle", 0xFF26A69A), ("backpack", 0xFF5C6BC0), ("umbrella", 0xFFEC407A), ("socks", 0xFF9CCC65),
    ("pen", 0xFF78909C), ("sticker", 0xFFAB47BC),
]


def product_picture(name, colour):
    c = Canvas(240, 240)
    c.rounded_rect(0, 0, 240, 240, 24, 0xFFF5F7F9)
    c.circle(120, 112, 72, colour)
    c.circle(120, 112, 40, WHITE)
    bun(c, 120, 112, 26)
    c.rounded_rect(60, 196, 120, 14, 7, colour)
    return c


def stand_products(root):
    """Writes the goods' pictures into teststand/fixtures/file-storage/files.json (ids 601 on)."""
    import base64
    import json
    import tempfile
    path = os.path.join(root, "teststand", "fixtures", "file-storage", "files.json")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # One file a line: the goods' lines are replaced, the others kept as they are.
    ids = {601 + i for i in range(len(PRODUCTS))}
    kept = [line for line in lines if not any('"id": %d,' % i in line for i in ids)]
    close = max(i for i, line in enumerate(kept) if line.strip() == "]")
    if not kept[close - 1].rstrip().endswith(","):
        kept[close - 1] = kept[close - 1].rstrip() + ","
    entries = []
    with tempfile.TemporaryDirectory() as scratch:
        for index, (name, colour) in enumerate(PRODUCTS):
            target = os.path.join(scratch, name + ".png")
            product_picture(name, colour).save(target)
            with open(target, "rb") as f:
                encoded = base64.b64encode(f.read()).decode("ascii")
            entry = {"id": 601 + index, "systemId": "lumo-nm", "objType": "product", "filename": name + ".png",
                     "fileType": "png", "fileStatus": "DONE", "base64": encoded}
            entries.append("    " + json.dumps(entry, ensure_ascii=False))
    kept[close:close] = [",\n".join(entries)]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(kept))

def recipient_pictures(out):
    """The marks of an order's recipient beside the person (common/user.png): an envelope for the
    e-mail and a handset for the phone, drawn at twice their 16 px in a grey that reads on both
    themes' grounds."""
    grey = 0xFF969696
    # The e-mail: an envelope with its flap.
    c = Canvas(32, 32)
    c.rounded_rect(3, 7, 26, 18, 3, grey)
    c.rounded_rect(5.5, 9.5, 21, 13, 1.5, WHITE)
    c.line(7, 11, 16, 18, 2.5, grey)
    c.line(25, 11, 16, 18, 2.5, grey)
    c.save(os.path.join(out, "common", "message.png"))
    # The phone: a handset, its grip a quarter ring bent about the upper right corner, the ear and
    # mouth pieces thicker at its two ends.
    c = Canvas(32, 32)
    c.fill(lambda x, y: 13 ** 2 <= (x - 27) ** 2 + (y - 5) ** 2 <= 20 ** 2 and x <= 27 and y >= 5,
           (7, 5, 27, 25), grey)
    c.rounded_rect(4, 3, 12, 8, 3, grey)
    c.rounded_rect(21, 18, 8, 12, 3, grey)
    c.save(os.path.join(out, "common", "phone.png"))


def score_pictures(out):
    """The score motivation's pictures, drawn at twice the size they show at."""
    # The user line's avatar: a person's bust in a translucent dark grey, laid on the position's
    # own pastel square.
    c = Canvas(72, 72)
    shade = 0x99585757
    c.circle(36, 27, 12, shade)
    c.fill(lambda x, y: (x - 36) ** 2 / 484.0 + (y - 62) ** 2 / 324.0 <= 1 and y <= 58, (14, 44, 58, 58), shade)
    c.save(os.path.join(out, "common", "user.png"))
    # The thresholds link: a green disc with its first quarter pulled out and paler.
    c = Canvas(40, 40)

    def sector(cx, cy, radius, first, last):
        def inside(x, y):
            dx, dy = x - cx, cy - y
            if dx * dx + dy * dy > radius * radius:
                return False
            angle = math.degrees(math.atan2(dy, dx)) % 360
            return first <= angle <= last
        return inside

    c.fill(sector(19, 21, 18, 90, 360), (1, 3, 37, 39), GREEN)
    c.fill(sector(22, 18, 17, 0, 90), (22, 1, 39, 18), 0x6642AB44)
    c.save(os.path.join(out, "pages", "sr-piechart-quarter.png"))
    # The home card's mark, on the card's green: a bank card with a coin in front of it.
    c = Canvas(66, 66)
    c.rounded_rect(4, 12, 48, 32, 6, 0xCCFFFFFF)
    c.rounded_rect(4, 19, 48, 6, 0, 0x66FFFFFF)
    c.line(10, 34, 26, 34, 3, 0x8842AB44)
    c.circle(46, 46, 15, YELLOW)
    c.ring(46, 46, 15, 2, 0xFFFFA000)
    c.line(46, 39, 46, 53, 3, 0xFFFFA000)
    c.line(41, 43, 51, 43, 3, 0xFFFFA000)
    c.save(os.path.join(out, "motivation", "make_payment.png"))


def vesk_materials_pictures(out):
    """The popular materials' cards of the second flavour, each drawn at the size it shows at."""
    folder = os.path.join(out, "services", "vesk")
    # The university map: a folded map with a pin.
    c = Canvas(100, 66)
    c.polygon([(8, 18), (36, 8), (64, 18), (92, 8), (92, 58), (64, 66), (36, 58), (8, 66)], WHITE)
    c.polygon([(36, 8), (64, 18), (64, 66), (36, 58)], PAPER_SHADE)
    c.line(14, 48, 86, 30, 4, GREY_LINE)
    c.circle(62, 26, 12, 0xFFE53935)
    c.polygon([(52, 32), (72, 32), (62, 50)], 0xFFE53935)
    c.circle(62, 26, 5, WHITE)
    c.save(os.path.join(folder, "vesk_university_map.png"))
    # The campuses and opening hours: two buildings and a clock.
    c = Canvas(110, 80)
    c.rounded_rect(8, 30, 44, 50, 4, WHITE)
    c.rounded_rect(52, 44, 30, 36, 4, PAPER_SHADE)
    for row in range(3):
        for col in range(2):
            c.rounded_rect(16 + col * 18, 38 + row * 13, 10, 8, 2, GREY_LINE)
    c.circle(84, 26, 22, WHITE)
    c.ring(84, 26, 22, 3, GREEN)
    c.line(84, 26, 84, 12, 3, GREY_DARK)
    c.line(84, 26, 95, 31, 3, GREY_DARK)
    c.save(os.path.join(folder, "vesk_campuses.png"))
    # The freshman's memo: a sheet with a bookmark and a star.
    c = Canvas(90, 80)
    lined_page(c, 20, 8, 52, 72, 4)
    c.polygon([(58, 8), (70, 8), (70, 30), (64, 24), (58, 30)], 0xFF7E57C2)
    badge(c, 28, 60, 14, YELLOW, "star")
    c.save(os.path.join(folder, "vesk_freshman_memo.png"))
    # The administration's contacts: a receiver and a speech bubble.
    c = Canvas(90, 58)
    c.rounded_rect(34, 4, 52, 30, 10, WHITE)
    c.polygon([(44, 30), (56, 30), (42, 42)], WHITE)
    for i in range(3):
        c.circle(48 + i * 12, 19, 3.5, GREY_LINE)
    c.polygon([(6, 24), (18, 20), (26, 32), (20, 38), (30, 50), (36, 46), (44, 54), (36, 58), (16, 52), (4, 34)],
              GREEN)
    c.save(os.path.join(folder, "vesk_admin_contacts.png"))
    # The university: a columned hall under a pediment.
    c = Canvas(160, 80)
    c.polygon([(24, 28), (90, 6), (156, 28)], WHITE)
    c.rounded_rect(28, 28, 124, 8, 2, PAPER_SHADE)
    for i in range(5):
        c.rounded_rect(36 + i * 24, 38, 10, 32, 2, WHITE)
    c.rounded_rect(24, 70, 132, 10, 2, PAPER_SHADE)
    c.circle(90, 18, 5, YELLOW)
    c.save(os.path.join(folder, "vesk_university.png"))


def education_pictures(out):
    """The education page's webinars row and the university app's tile."""
    # The webinars: a screen with a play mark and a speaker's bubble.
    c = Canvas(44, 44)
    c.circle(22, 22, 22, GREEN_PALE)
    c.rounded_rect(8, 11, 28, 19, 3, GREEN)
    c.polygon([(19, 15), (19, 26), (28, 20.5)], WHITE)
    c.rounded_rect(16, 31, 12, 3, 1.5, GREEN_DARK)
    c.save(os.path.join(out, "information", "webinars.png"))
    # The university app: a mortarboard on a phone's screen.
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    c = Canvas(44, 44)
    c.rounded_rect(10, 2, 24, 40, 5, GREY_DARK)
    c.rounded_rect(12, 6, 20, 30, 2, 0xFFEDE5FD)
    c.polygon([(22, 13), (31, 18), (22, 23), (13, 18)], 0xFF7E57C2)
    c.rounded_rect(17, 20, 10, 7, 2, 0xFF5E35B1)
    c.line(30, 18, 30, 25, 1.5, YELLOW)
    c.circle(22, 39, 1.5, WHITE)
    c.save(os.path.join(out, "icons", "university.png"))


def billboards_pictures(out):
    """The ads board's category rows and the dialog after an ad is sent to moderation."""
    folder = os.path.join(out, "billboards")
    os.makedirs(folder, exist_ok=True)
    # A category: a folder with its tab, the front a shade lighter.
    c = Canvas(48, 48)
    c.rounded_rect(4, 10, 18, 10, 3, GREEN_DARK)
    c.rounded_rect(4, 14, 40, 26, 4, GREEN_DARK)
    c.rounded_rect(4, 18, 40, 22, 4, GREEN)
    c.line(11, 26, 25, 26, 2.5, GREEN_PALE)
    c.save(os.path.join(folder, "folder.png"))
    # Sent for checking: an ad's card under a magnifier on a pale disc.
    c = Canvas(100, 100)
    c.circle(50, 50, 48, GREEN_PALE)
    c.rounded_rect(22, 20, 44, 56, 6, WHITE)
    c.rounded_rect(27, 25, 34, 20, 3, 0xFFBFE3C0)
    c.polygon([(30, 43), (38, 33), (45, 41), (50, 36), (58, 43)], GREEN)
    for i, width in enumerate((30, 22, 26)):
        c.line(28, 53 + i * 7, 28 + width, 53 + i * 7, 3, GREY_LINE)
    c.ring(66, 62, 12, 5, GREEN_DARK)
    c.circle(66, 62, 9.5, 0x55FFFFFF)
    c.line(75, 71, 84, 80, 6, GREEN_DARK)
    c.save(os.path.join(folder, "billboard_create_success.png"))


def insurance_menu_pictures(out):
    """The personal insurance list's rows: the medical policy, the travel, accident and life policies."""
    folder = os.path.join(out, "menu")
    # The medical policy: a card with a green cross.
    c = Canvas(88, 88)
    c.rounded_rect(8, 8, 72, 72, 18, GREEN_PALE)
    c.rounded_rect(20, 22, 48, 44, 6, WHITE)
    c.rounded_rect(40, 30, 8, 28, 2, GREEN)
    c.rounded_rect(30, 40, 28, 8, 2, GREEN)
    c.save(os.path.join(folder, "dmsPolicy.png"))
    # The travel policy: a suitcase.
    c = Canvas(88, 88)
    c.rounded_rect(8, 8, 72, 72, 18, 0xFFE3EEFA)
    c.rounded_rect(34, 20, 20, 10, 4, GREY_DARK)
    c.rounded_rect(38, 24, 12, 6, 2, 0xFFE3EEFA)
    c.rounded_rect(20, 28, 48, 38, 6, 0xFF1E88E5)
    c.rounded_rect(30, 28, 4, 38, 1, WHITE)
    c.rounded_rect(54, 28, 4, 38, 1, WHITE)
    c.save(os.path.join(folder, "travelInsurance.png"))
    # The accident policy: a plaster over a shield.
    c = Canvas(88, 88)
    c.rounded_rect(8, 8, 72, 72, 18, 0xFFFFF1D6)
    c.polygon([(44, 18), (66, 26), (63, 52), (44, 70), (25, 52), (22, 26)], YELLOW)
    c.line(30, 56, 58, 32, 10, WHITE)
    c.circle(44, 44, 3, GREY_LINE)
    c.save(os.path.join(folder, "accidentInsurance.png"))
    # The life policy: a heart in a hand's cup.
    c = Canvas(88, 88)
    c.rounded_rect(8, 8, 72, 72, 18, 0xFFFDE3E3)
    c.circle(36, 36, 10, 0xFFE53935)
    c.circle(52, 36, 10, 0xFFE53935)
    c.polygon([(27, 41), (61, 41), (44, 58)], 0xFFE53935)
    c.rounded_rect(18, 60, 52, 8, 4, GREY_DARK)
    c.save(os.path.join(folder, "lifeInsurance.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    empty_results(out)
    light_house(out)
    for index in (1, 2, 3):
        document(out, index)
    dialog_picture(out, "dialog_error", 0xFFFDE3E3, 0xFFE53935, "exclamation")
    dialog_picture(out, "dialog_attention", 0xFFFFF1D6, 0xFFFFA000, "exclamation")
    dialog_picture(out, "dialog_success", GREEN_PALE, GREEN, "check")
    dialog_picture(out, "dialog_confirmation", GREEN_PALE, GREEN, "question")
    dialog_picture(out, "dialog_star", 0xFFFFF1D6, YELLOW, "star")
    # The points programme's confirmation of a task done: its confirmation_alt's amber, with a check.
    dialog_picture(out, "dialog_success_alt", 0xFFFFF1D6, 0xFFFFA000, "check")
    delete_attention(out)
    notes_logo(out)
    notes_page_logo(out)
    info_bubbles(out)
    idea(out)
    ideas_pictures(out)
    information_pictures(out)
    services_pictures(out)
    cabinet_pictures(out)
    pdf_icon(out)
    mail_pictures(out)
    calendar_pictures(out)
    motivation_pictures(out)
    if len(sys.argv) <= 1:
        stand_products(os.path.join(here, "..", ".."))
    score_pictures(out)
    recipient_pictures(out)
    vesk_materials_pictures(out)
    education_pictures(out)
    idea_wizard_pictures(out)
    billboards_pictures(out)
    idea_faq_picture(out)
    insurance_menu_pictures(out)
    tour_hint(out)


if __name__ == "__main__":
    main()
