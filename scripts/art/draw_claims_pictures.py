#!/usr/bin/env python3
"""Draws the claims area's own pictures into app/zanth_common/assets/images/.

- pages/mission_v3.png, pages/8888.png, pages/docs.png: the headers of the choice of a claim to
  create (supply, the service desk, the certificates), and pages/mission_v2.png, the header of the
  "Заявки" menu. A content page shows its header 220 (the menu's 156) high across the whole content
  column, scaled to cover and cut about its top centre: at the narrowest column (about 840 px) the
  sides are cut, at the widest (about 1500 px) the bottom. So each canvas is twice the header's
  height, five (the menu's seven) times as wide, and keeps its drawing in the middle band, clear of
  both cuts; twice the height keeps it sharp as it shrinks.
- menu/*.png: the 44 px pictures of the rows (one per claim type, and the menu's supply row),
  drawn at 88 px on a pale square whose corners the row rounds.

Plain shapes on the rasteriser of draw_pictures.py; run it again after a change and commit the
pictures it writes:

    scripts/art/draw_claims_pictures.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import (Canvas, GREEN, GREEN_DARK, GREEN_PALE, GREY_DARK, GREY_LINE, PAPER_SHADE,  # noqa: E402
                           WHITE, YELLOW, badge, lined_page)
from draw_home_cards import (BLUE, BLUE_DARK, BLUE_PALE, BROWN, ORANGE, ORANGE_PALE, RED, RED_PALE,  # noqa: E402
                             SHADOW, VIOLET, VIOLET_PALE, ellipse, star)

SKY_PALE = 0xFFE1F5FE
SKY = 0xFF29B6F6
SKY_DARK = 0xFF0277BD
GREEN_BAND = 0xFFE8F5E9
VIOLET_BAND = 0xFFF1EAFE
VIOLET_DARK = 0xFF5E35B1
YELLOW_PALE = 0xFFFFF3CD
GREY_PALE = 0xFFECEFF1
TEAL = 0xFF26A69A
TEAL_PALE = 0xFFD7F2EF
PINK = 0xFFEC407A
PINK_PALE = 0xFFFCE4EC


def flood(c, argb):
    """The whole canvas in one opaque colour, at once (a band this size takes the sampler long)."""
    r = ((argb >> 16) & 0xFF) / 255.0
    g = ((argb >> 8) & 0xFF) / 255.0
    b = (argb & 0xFF) / 255.0
    c.px = [[r, g, b, 1.0] for _ in range(c.w * c.h)]


def heart(c, cx, cy, r, argb):
    """A heart: two discs of radius r and the wedge tangent to both below them."""
    d = 0.7 * r
    s = r * 0.7071
    c.circle(cx - d, cy, r, argb)
    c.circle(cx + d, cy, r, argb)
    c.polygon([(cx - d - s, cy + s), (cx + d + s, cy + s), (cx, cy + s + d + s)], argb)


def sheet(c, x, y, w, h, radius, argb):
    c.rounded_rect(x + 3 * w / 80, y + 4 * w / 80, w, h, radius, SHADOW)
    c.rounded_rect(x, y, w, h, radius, argb)


# --- The rows' pictures (88 px) -------------------------------------------------------------------

def tile(pale):
    c = Canvas(88, 88)
    c.rounded_rect(0, 0, 88, 88, 24, pale)
    return c


def postcash(c):
    """Cash for the office: a strap of banknotes."""
    for i, colour in enumerate((GREEN_DARK, GREEN, 0xFF66BB6A)):
        c.rounded_rect(16 + i * 3, 26 + i * 7, 50, 28, 5, colour)
    c.circle(47, 54, 8, GREEN_PALE)
    c.rounded_rect(20, 50, 10, 8, 2, GREEN_PALE)
    c.rounded_rect(38, 38, 12, 32, 2, YELLOW)


def chancery(c):
    """A notepad with a pencil across it."""
    sheet(c, 20, 16, 40, 54, 5, WHITE)
    for i in range(4):
        c.line(27, 30 + i * 9, 52 - (i % 2) * 8, 30 + i * 9, 3.5, GREY_LINE)
    c.line(36, 72, 68, 28, 9, ORANGE)
    c.polygon([(31.5, 70.5), (39.5, 76), (30, 80)], 0xFFFFCC9E)
    c.polygon([(30.8, 77.3), (33, 78.8), (30, 80)], GREY_DARK)
    c.line(66, 31, 69, 27, 9, RED)


def furniture(c):
    """An office chair."""
    c.rounded_rect(28, 14, 32, 32, 8, BROWN)
    c.rounded_rect(22, 46, 44, 10, 5, 0xFF6D4C41)
    c.rounded_rect(41, 56, 6, 14, 2, GREY_DARK)
    c.line(26, 72, 62, 72, 5, GREY_DARK)
    for x in (26, 44, 62):
        c.circle(x, 74, 4, GREY_DARK)


def cleaning(c):
    """A spray bottle and bubbles."""
    c.rounded_rect(30, 34, 28, 40, 7, SKY)
    c.rounded_rect(34, 24, 16, 12, 3, SKY_DARK)
    c.polygon([(50, 24), (62, 22), (62, 30), (50, 30)], SKY_DARK)
    c.rounded_rect(34, 46, 20, 14, 3, WHITE)
    for x, y, r in ((70, 20, 5), (74, 34, 3.5), (66, 40, 2.5)):
        c.ring(x, y, r, 1.6, SKY_DARK)


def auto(c):
    """A car from the side."""
    c.polygon([(26, 44), (34, 28), (58, 28), (68, 44)], BLUE_DARK)
    c.polygon([(31, 43), (37, 32), (46, 32), (46, 43)], SKY_PALE)
    c.polygon([(50, 43), (50, 32), (56, 32), (63, 43)], SKY_PALE)
    c.rounded_rect(14, 42, 62, 20, 8, BLUE)
    c.circle(30, 62, 8, GREY_DARK)
    c.circle(30, 62, 3, GREY_LINE)
    c.circle(60, 62, 8, GREY_DARK)
    c.circle(60, 62, 3, GREY_LINE)
    c.rounded_rect(70, 48, 6, 5, 2, YELLOW)


def tko(c):
    """A waste container with its lid up."""
    c.polygon([(22, 34), (66, 34), (62, 74), (26, 74)], GREEN)
    for x in (34, 44, 54):
        c.line(x, 42, x - (x - 44) * 0.1, 66, 4, GREEN_DARK)
    c.polygon([(18, 30), (62, 16), (64, 22), (20, 36)], GREEN_DARK)
    c.rounded_rect(36, 12, 14, 6, 3, GREY_DARK)
    c.circle(30, 76, 4, GREY_DARK)
    c.circle(58, 76, 4, GREY_DARK)


def maids(c):
    """Help from the company: a heart held in a palm."""
    heart(c, 45, 28, 10, PINK)
    c.fill(lambda x, y: (x - 44) ** 2 / 900.0 + (y - 58) ** 2 / 196.0 <= 1 and y >= 58, (14, 58, 74, 72), 0xFFFFCC9E)
    c.rounded_rect(12, 56, 16, 20, 5, 0xFFFFB27A)
    c.rounded_rect(8, 60, 10, 20, 3, BLUE)


def paying_card(c):
    """A bank card."""
    sheet(c, 12, 24, 64, 42, 7, VIOLET)
    c.rounded_rect(12, 32, 64, 8, 0, VIOLET_DARK)
    c.rounded_rect(20, 46, 14, 10, 2, YELLOW)
    c.line(40, 56, 66, 56, 3.5, VIOLET_PALE)
    c.circle(60, 47, 4.5, 0xFFFF7043)
    c.circle(66, 47, 4.5, 0xCCFFCA28)


def promo(c):
    """A loudspeaker calling out."""
    c.polygon([(24, 36), (50, 22), (50, 66), (24, 52)], ORANGE)
    c.rounded_rect(14, 34, 14, 20, 3, 0xFFB85C00)
    c.polygon([(28, 52), (36, 54), (40, 70), (32, 70)], 0xFFB85C00)
    c.rounded_rect(50, 20, 6, 48, 3, ORANGE)
    for i in range(3):
        c.line(62, 44 + (i - 1) * 12, 72, 44 + (i - 1) * 17, 4, 0xFFFFB74D)


def person(c):
    """A candidate: a head and shoulders."""
    c.circle(44, 30, 13, BLUE)
    c.fill(lambda x, y: (x - 44) ** 2 / 576.0 + (y - 74) ** 2 / 484.0 <= 1 and y <= 72, (20, 50, 68, 72), BLUE)


def work_place(c):
    """A desk with a monitor."""
    c.rounded_rect(18, 18, 52, 34, 5, GREY_DARK)
    c.rounded_rect(22, 22, 44, 26, 3, SKY_PALE)
    c.line(28, 30, 46, 30, 3.5, SKY)
    c.line(28, 38, 40, 38, 3.5, SKY)
    c.rounded_rect(40, 52, 8, 10, 1, GREY_DARK)
    c.rounded_rect(12, 62, 64, 6, 3, BROWN)
    c.rounded_rect(16, 68, 5, 12, 2, BROWN)
    c.rounded_rect(67, 68, 5, 12, 2, BROWN)


def office_equipment(c):
    """A laptop."""
    c.rounded_rect(20, 20, 48, 34, 4, GREY_DARK)
    c.rounded_rect(24, 24, 40, 26, 2, TEAL_PALE)
    c.polygon([(12, 58), (76, 58), (70, 66), (18, 66)], 0xFF78909C)
    c.rounded_rect(38, 58, 12, 3, 1.5, GREY_DARK)
    c.circle(44, 37, 6, TEAL)


def microphone(c):
    """A microphone on its stand."""
    c.rounded_rect(34, 14, 20, 36, 10, ORANGE)
    for y in (24, 31, 38):
        c.line(38, y, 50, y, 2.5, 0xFFFFB74D)
    c.fill(lambda x, y: abs(math.hypot(x - 44, y - 40) - 16) <= 2.5 and y >= 40, (25, 38, 63, 59), GREY_DARK)
    c.line(44, 58, 44, 68, 5, GREY_DARK)
    c.rounded_rect(32, 68, 24, 6, 3, GREY_DARK)


def dazez_notes(c):
    """A notebook under a lock."""
    sheet(c, 18, 14, 44, 58, 6, 0xFF7E57C2)
    c.rounded_rect(26, 14, 36, 58, 4, VIOLET)
    for y in (24, 36, 48, 60):
        c.rounded_rect(14, y, 10, 4, 2, GREY_DARK)
    c.ring(58, 54, 8, 3, GREY_DARK)
    c.rounded_rect(48, 56, 20, 18, 4, YELLOW)
    c.circle(58, 64, 2.5, GREY_DARK)


def education_portal(c):
    """A graduate's cap."""
    c.polygon([(44, 20), (78, 36), (44, 52), (10, 36)], BLUE_DARK)
    c.polygon([(24, 44), (44, 54), (64, 44), (64, 60), (44, 68), (24, 60)], BLUE)
    c.line(70, 39, 70, 58, 2.5, YELLOW)
    c.circle(70, 60, 4, YELLOW)


def brightdesk(c):
    """The service desk's messenger: two speech bubbles."""
    c.rounded_rect(12, 18, 44, 30, 10, GREEN)
    c.polygon([(20, 46), (30, 46), (18, 56)], GREEN)
    c.rounded_rect(34, 40, 42, 28, 10, SKY)
    c.polygon([(64, 66), (56, 66), (70, 76)], SKY)
    for x in (24, 34, 44):
        c.circle(x, 33, 3, WHITE)


def vdi(c):
    """A desktop in the cloud."""
    c.circle(32, 38, 14, SKY)
    c.circle(50, 32, 17, SKY)
    c.circle(64, 42, 11, SKY)
    c.rounded_rect(20, 40, 52, 14, 7, SKY)
    c.rounded_rect(30, 52, 28, 20, 3, GREY_DARK)
    c.rounded_rect(33, 55, 22, 13, 2, SKY_PALE)
    c.rounded_rect(38, 72, 12, 4, 2, GREY_DARK)


def remote_access(c):
    """A key on its ring."""
    c.ring(30, 44, 14, 7, ORANGE)
    c.line(42, 44, 76, 44, 8, ORANGE)
    c.rounded_rect(62, 44, 6, 14, 1.5, ORANGE)
    c.rounded_rect(70, 44, 6, 10, 1.5, ORANGE)


def print_settings(c):
    """A printer with a sheet coming out."""
    c.rounded_rect(28, 14, 32, 20, 2, WHITE)
    c.rounded_rect(14, 30, 60, 28, 7, GREY_DARK)
    c.circle(64, 40, 3, GREEN)
    c.rounded_rect(24, 50, 40, 24, 2, WHITE)
    for y in (58, 65):
        c.line(30, y, 56, y, 3, GREY_LINE)


def consultation(c):
    """A headset."""
    c.fill(lambda x, y: abs(math.hypot(x - 44, y - 46) - 24) <= 3.5 and y <= 48, (16, 18, 72, 50), GREY_DARK)
    c.rounded_rect(14, 40, 14, 24, 6, TEAL)
    c.rounded_rect(60, 40, 14, 24, 6, TEAL)
    c.fill(lambda x, y: abs(math.hypot(x - 48, y - 58) - 18) <= 2 and y >= 58 and x <= 52, (28, 58, 54, 78), GREY_DARK)
    c.rounded_rect(44, 72, 12, 7, 3.5, TEAL)


def business_card(c):
    """A business card: a photo, the name and two lines."""
    sheet(c, 12, 24, 64, 40, 6, WHITE)
    c.rounded_rect(12, 24, 6, 40, 3, GREEN)
    c.circle(32, 40, 7, GREEN)
    c.fill(lambda x, y: (x - 32) ** 2 / 121.0 + (y - 58) ** 2 / 64.0 <= 1 and y <= 56, (21, 48, 43, 56), GREEN)
    c.line(48, 36, 68, 36, 4, GREY_DARK)
    c.line(48, 46, 64, 46, 3, GREY_LINE)
    c.line(48, 54, 60, 54, 3, GREY_LINE)


def note(c):
    """The supply claims: a list on a sheet."""
    sheet(c, 22, 14, 44, 60, 6, WHITE)
    for i in range(4):
        y = 28 + i * 11
        c.rounded_rect(29, y - 3, 6, 6, 1.5, GREEN)
        c.line(40, y, 58 - (i % 2) * 6, y, 3.5, GREY_LINE)


MENU = (
    ("postcash.png", GREEN_PALE, postcash),
    ("chancery.png", ORANGE_PALE, chancery),
    ("furniture.png", 0xFFEFE5DF, furniture),
    ("cleaning.png", SKY_PALE, cleaning),
    ("auto.png", BLUE_PALE, auto),
    ("tko.png", GREEN_PALE, tko),
    ("maids.png", PINK_PALE, maids),
    ("paying_card.png", VIOLET_PALE, paying_card),
    ("promo.png", ORANGE_PALE, promo),
    ("person.png", BLUE_PALE, person),
    ("workPlace.png", GREY_PALE, work_place),
    ("officeEquipment.png", TEAL_PALE, office_equipment),
    ("microphone.png", ORANGE_PALE, microphone),
    ("dazezNotes.png", VIOLET_PALE, dazez_notes),
    ("educationPortal.png", BLUE_PALE, education_portal),
    ("brightdesk.png", GREEN_PALE, brightdesk),
    ("vdi.png", SKY_PALE, vdi),
    ("remoteAccess.png", YELLOW_PALE, remote_access),
    ("printSettings.png", GREY_PALE, print_settings),
    ("consultation.png", TEAL_PALE, consultation),
    ("business_card.png", GREEN_PALE, business_card),
    ("note.png", GREEN_PALE, note),
)


def menu_pictures(out):
    folder = os.path.join(out, "menu")
    for name, pale, draw in MENU:
        c = tile(pale)
        draw(c)
        c.save(os.path.join(folder, name))


# --- The headers --------------------------------------------------------------------------------

def band(w, h, colour, pale, k):
    """A pale band with two soft discs in the middle band's corners."""
    c = Canvas(w, h)
    flood(c, colour)
    c.circle(w / 2 + 300 * k, 60 * k, 150 * k, pale)
    c.circle(w / 2 - 330 * k, h - 10 * k, 120 * k, pale)
    return c


def clipboard(c, x, y, w, h, k):
    """A clipboard holding a checklist, the first rows ticked."""
    c.rounded_rect(x + 6 * k, y + 8 * k, w, h, 14 * k, SHADOW)
    c.rounded_rect(x, y, w, h, 14 * k, BROWN)
    c.rounded_rect(x + 10 * k, y + 14 * k, w - 20 * k, h - 24 * k, 8 * k, WHITE)
    c.rounded_rect(x + w / 2 - 30 * k, y - 10 * k, 60 * k, 24 * k, 8 * k, GREY_DARK)
    for i in range(4):
        cy = y + 52 * k + i * 30 * k
        c.rounded_rect(x + 26 * k, cy - 9 * k, 18 * k, 18 * k, 4 * k, GREEN if i < 2 else GREY_LINE)
        if i < 2:
            c.line(x + 30 * k, cy, x + 34 * k, cy + 5 * k, 3.5 * k, WHITE)
            c.line(x + 34 * k, cy + 5 * k, x + 40 * k, cy - 5 * k, 3.5 * k, WHITE)
        c.line(x + 56 * k, cy, x + w - 30 * k - (i % 2) * 20 * k, cy, 7 * k, GREY_LINE)


def box(c, x, y, s, colour, dark):
    """A parcel box with its tape."""
    c.rounded_rect(x + 4, y + 6, s, s * 0.8, 6, SHADOW)
    c.rounded_rect(x, y, s, s * 0.8, 6, colour)
    c.rounded_rect(x + s * 0.42, y, s * 0.16, s * 0.8, 2, dark)
    c.rounded_rect(x, y, s, s * 0.16, 6, dark)


def mission_v3(out):
    """The supply claims' choice: a clipboard with the order ticked off, parcels and a car."""
    k = 2
    w, h = 2200, 440
    c = band(w, h, GREEN_BAND, GREEN_PALE, k)
    mid = w / 2
    clipboard(c, mid - 90 * k, 40 * k, 180 * k, 166 * k, k)
    box(c, mid - 250 * k, 120 * k, 120 * k, 0xFFD7A86E, 0xFFB7864C)
    box(c, mid - 215 * k, 50 * k, 80 * k, 0xFFE0B77F, 0xFFB7864C)
    # A delivery car to the right.
    x0, y0 = mid + 120 * k, 110 * k
    c.rounded_rect(x0, y0, 110 * k, 64 * k, 10 * k, GREEN)
    c.polygon([(x0 + 110 * k, y0 + 16 * k), (x0 + 150 * k, y0 + 16 * k), (x0 + 170 * k, y0 + 40 * k),
               (x0 + 170 * k, y0 + 64 * k), (x0 + 110 * k, y0 + 64 * k)], GREEN_DARK)
    c.polygon([(x0 + 118 * k, y0 + 22 * k), (x0 + 146 * k, y0 + 22 * k), (x0 + 160 * k, y0 + 40 * k),
               (x0 + 118 * k, y0 + 40 * k)], SKY_PALE)
    for wx in (x0 + 32 * k, x0 + 136 * k):
        c.circle(wx, y0 + 66 * k, 16 * k, GREY_DARK)
        c.circle(wx, y0 + 66 * k, 6 * k, GREY_LINE)
    c.rounded_rect(x0 + 14 * k, y0 + 16 * k, 60 * k, 10 * k, 5 * k, 0x66FFFFFF)
    c.rounded_rect(mid - 300 * k, 196 * k, 600 * k, 8 * k, 4 * k, GREEN_DARK)
    c.save(os.path.join(out, "pages", "mission_v3.png"))


def service_desk(out):
    """The service desk's choice: a monitor being mended, a headset and a call's bubble."""
    k = 2
    w, h = 2200, 440
    c = band(w, h, SKY_PALE, 0xFFC8EBFB, k)
    mid = w / 2
    # The monitor on its foot.
    c.rounded_rect(mid - 124 * k, 34 * k, 248 * k, 150 * k, 14 * k, SHADOW)
    c.rounded_rect(mid - 130 * k, 28 * k, 248 * k, 150 * k, 14 * k, GREY_DARK)
    c.rounded_rect(mid - 120 * k, 38 * k, 228 * k, 124 * k, 8 * k, WHITE)
    for i, length in enumerate((120, 90, 140, 70)):
        c.line(mid - 96 * k, 64 * k + i * 24 * k, mid - 96 * k + length * k, 64 * k + i * 24 * k, 9 * k, 0xFFB3E5FC)
    c.polygon([(mid - 30 * k, 178 * k), (mid + 18 * k, 178 * k), (mid + 28 * k, 200 * k), (mid - 40 * k, 200 * k)],
              GREY_DARK)
    # The wrench over the screen's corner.
    c.line(mid + 10 * k, 146 * k, mid + 66 * k, 90 * k, 16 * k, SKY_DARK)
    c.circle(mid + 78 * k, 78 * k, 24 * k, SKY_DARK)
    c.circle(mid + 90 * k, 66 * k, 12 * k, WHITE)
    c.polygon([(mid + 90 * k, 54 * k), (mid + 102 * k, 66 * k), (mid + 112 * k, 44 * k)], WHITE)
    # A headset to the left.
    hx, hy = mid - 250 * k, 120 * k
    c.fill(lambda x, y: abs(math.hypot(x - hx, y - hy) - 54 * k) <= 7 * k and y <= hy,
           (hx - 62 * k, hy - 62 * k, hx + 62 * k, hy + 2), GREY_DARK)
    c.rounded_rect(hx - 70 * k, hy - 14 * k, 30 * k, 54 * k, 12 * k, SKY)
    c.rounded_rect(hx + 40 * k, hy - 14 * k, 30 * k, 54 * k, 12 * k, SKY)
    c.fill(lambda x, y: abs(math.hypot(x - hx - 10 * k, y - hy - 30 * k) - 44 * k) <= 4 * k and y >= hy + 30 * k
           and x <= hx + 14 * k, (hx - 40 * k, hy + 30 * k, hx + 16 * k, hy + 80 * k), GREY_DARK)
    c.rounded_rect(hx + 6 * k, hy + 66 * k, 26 * k, 16 * k, 8 * k, SKY)
    # A call's bubble with three dots to the right.
    bx, by = mid + 190 * k, 70 * k
    c.rounded_rect(bx, by, 130 * k, 80 * k, 24 * k, WHITE)
    c.polygon([(bx + 20 * k, by + 74 * k), (bx + 50 * k, by + 74 * k), (bx + 14 * k, by + 104 * k)], WHITE)
    for i in range(3):
        c.circle(bx + 36 * k + i * 29 * k, by + 40 * k, 10 * k, SKY if i != 1 else SKY_DARK)
    c.rounded_rect(mid - 300 * k, 204 * k, 600 * k, 8 * k, 4 * k, SKY_DARK)
    c.save(os.path.join(out, "pages", "8888.png"))


def certificate(c, x, y, w, h, k, seal):
    c.rounded_rect(x + 6 * k, y + 8 * k, w, h, 10 * k, SHADOW)
    c.polygon([(x, y + 10 * k), (x + 10 * k, y), (x + w - 34 * k, y), (x + w, y + 34 * k), (x + w, y + h - 10 * k),
               (x + w - 10 * k, y + h), (x + 10 * k, y + h), (x, y + h - 10 * k)], WHITE)
    c.polygon([(x + w - 34 * k, y), (x + w, y + 34 * k), (x + w - 34 * k, y + 34 * k)], PAPER_SHADE)
    c.line(x + 22 * k, y + 30 * k, x + 74 * k, y + 30 * k, 9 * k, VIOLET)
    for i, length in enumerate((0.7, 0.55, 0.75, 0.4)):
        yy = y + 56 * k + i * 20 * k
        c.line(x + 22 * k, yy, x + 22 * k + (w - 44 * k) * length, yy, 7 * k, GREY_LINE)
    if seal:
        sx, sy = x + w - 44 * k, y + h - 62 * k
        c.polygon([(sx - 14 * k, sy + 10 * k), (sx - 22 * k, sy + 44 * k), (sx - 6 * k, sy + 34 * k),
                   (sx, sy + 46 * k), (sx, sy + 12 * k)], VIOLET)
        c.polygon([(sx + 14 * k, sy + 10 * k), (sx + 22 * k, sy + 44 * k), (sx + 6 * k, sy + 34 * k),
                   (sx, sy + 46 * k), (sx, sy + 12 * k)], VIOLET_DARK)
        c.circle(sx, sy, 24 * k, VIOLET)
        c.circle(sx, sy, 14 * k, VIOLET_PALE)
        star(c, sx, sy, 9 * k, 4 * k, VIOLET)


def docs(out):
    """The certificates' choice: a stack of papers, the front one sealed, and a pen."""
    k = 2
    w, h = 2200, 440
    c = band(w, h, VIOLET_BAND, VIOLET_PALE, k)
    mid = w / 2
    certificate(c, mid - 150 * k, 34 * k, 190 * k, 160 * k, k, False)
    certificate(c, mid - 100 * k, 52 * k, 200 * k, 160 * k, k, True)
    # A pen lying to the right.
    c.line(mid + 150 * k, 186 * k, mid + 250 * k, 70 * k, 16 * k, VIOLET_DARK)
    c.polygon([(mid + 143 * k, 178 * k), (mid + 157 * k, 192 * k), (mid + 138 * k, 200 * k)], GREY_DARK)
    c.line(mid + 240 * k, 82 * k, mid + 250 * k, 70 * k, 16 * k, YELLOW)
    # A folder to the left.
    fx, fy = mid - 330 * k, 90 * k
    c.rounded_rect(fx + 6 * k, fy + 8 * k, 140 * k, 104 * k, 12 * k, SHADOW)
    c.rounded_rect(fx, fy - 14 * k, 60 * k, 30 * k, 8 * k, 0xFFFFB74D)
    c.rounded_rect(fx, fy, 140 * k, 104 * k, 12 * k, ORANGE)
    c.rounded_rect(fx + 20 * k, fy + 40 * k, 100 * k, 10 * k, 5 * k, 0x55FFFFFF)
    c.rounded_rect(mid - 300 * k, 208 * k, 600 * k, 8 * k, 4 * k, VIOLET_DARK)
    c.save(os.path.join(out, "pages", "docs.png"))


def mission_v2(out):
    """The "Заявки" menu: a form sent off, the claims of supply, staff and material aid around it."""
    k = 2
    w, h = 2200, 312
    c = Canvas(w, h)
    flood(c, GREEN_BAND)
    mid = w / 2
    c.circle(mid + 320 * k, 30 * k, 110 * k, GREEN_PALE)
    c.circle(mid - 340 * k, h - 10 * k, 90 * k, GREEN_PALE)
    lined_page(c, mid - 60 * k, 22 * k, 120 * k, 120 * k, 0)
    for i in range(4):
        c.line(mid - 42 * k, 58 * k + i * 18 * k, mid + 36 * k - (i % 2) * 24 * k, 58 * k + i * 18 * k, 7 * k,
               GREY_LINE)
    c.line(mid - 42 * k, 40 * k, mid, 40 * k, 8 * k, GREEN)
    badge(c, mid + 56 * k, 128 * k, 24 * k, GREEN, "check")
    # The material aid's heart, the supply's parcel and the staff's person beside it.
    hx, hy = mid - 190 * k, 80 * k
    c.circle(hx, hy, 44 * k, WHITE)
    heart(c, hx, hy - 10 * k, 13 * k, PINK)
    box(c, mid + 130 * k, 50 * k, 70 * k, 0xFFD7A86E, 0xFFB7864C)
    px, py = mid + 260 * k, 78 * k
    c.circle(px, py, 38 * k, WHITE)
    c.circle(px, py - 10 * k, 12 * k, BLUE)
    c.fill(lambda x, y: (x - px) ** 2 / (22.0 * k) ** 2 + (y - py - 26 * k) ** 2 / (18.0 * k) ** 2 <= 1
           and y <= py + 24 * k, (px - 22 * k, py + 6 * k, px + 22 * k, py + 24 * k), BLUE)
    c.rounded_rect(mid - 280 * k, 148 * k, 560 * k, 6 * k, 3 * k, GREEN_DARK)
    c.save(os.path.join(out, "pages", "mission_v2.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                               "images")
    menu_pictures(out)
    which = set(sys.argv[2:])
    for draw in (mission_v3, service_desk, docs, mission_v2):
        if not which or draw.__name__ in which:
            draw(out)


if __name__ == "__main__":
    main()
