#!/usr/bin/env python3
"""Draws the splash screen's pictures into app/zanth_common/assets/images/splash/.

Thirteen ordinary landscapes (1.jpg .. 13.jpg) and eight winter ones (new_year/1.jpg .. 8.jpg):
a pale sky that keeps the greeting readable in the middle, a soft sun and rolling hills in the
lower third, each picture its own palette and hill line; the winter ones have snow, fir trees
and flakes. Plain shapes drawn here so that the repository holds their source. The pixels are
computed with the standard library and encoded to JPEG by GStreamer's jpegenc
(gst-launch-1.0, which the build's dependencies install); run this script again after changing
a picture and commit the JPEGs it writes.

    scripts/art/draw_splash.py [output folder]
"""
import math
import os
import random
import subprocess
import sys
import tempfile

WIDTH = 1280
HEIGHT = 720
QUALITY = 82

# Sky top, sky bottom, sun, then the hill layers from far to near (RGB).
ORDINARY = [
    ((0xCF, 0xE8, 0xF6), (0xF4, 0xFA, 0xF2), (0xFF, 0xF1, 0xC9), [(0xC8, 0xE6, 0xC9), (0x9F, 0xD4, 0xA3), (0x6F, 0xBF, 0x73)]),
    ((0xD9, 0xE7, 0xFB), (0xFD, 0xF5, 0xEC), (0xFF, 0xE0, 0xB2), [(0xD7, 0xE9, 0xC4), (0xB5, 0xD8, 0x96), (0x8C, 0xC0, 0x6A)]),
    ((0xE3, 0xF2, 0xFD), (0xFF, 0xFD, 0xF5), (0xFF, 0xEC, 0xB3), [(0xC5, 0xE1, 0xD9), (0x94, 0xCB, 0xBE), (0x5E, 0xAE, 0x9E)]),
    ((0xFC, 0xE4, 0xEC), (0xFF, 0xF8, 0xF0), (0xFF, 0xE5, 0xC7), [(0xE6, 0xD5, 0xE8), (0xC9, 0xB3, 0xD6), (0xA5, 0x8C, 0xC0)]),
    ((0xD4, 0xEE, 0xF2), (0xF7, 0xFB, 0xF4), (0xFF, 0xF3, 0xD1), [(0xCC, 0xE5, 0xB8), (0xA8, 0xD3, 0x8B), (0x7E, 0xB8, 0x5B)]),
    ((0xFF, 0xEB, 0xD6), (0xFF, 0xFA, 0xF2), (0xFF, 0xD9, 0xA8), [(0xF1, 0xDC, 0xB8), (0xE0, 0xBF, 0x8C), (0xC8, 0x9F, 0x62)]),
    ((0xDD, 0xEB, 0xF7), (0xF8, 0xFA, 0xFC), (0xFF, 0xF4, 0xDA), [(0xCF, 0xDD, 0xE8), (0xA9, 0xC2, 0xD6), (0x7F, 0xA3, 0xC0)]),
    ((0xE8, 0xF5, 0xE9), (0xFB, 0xFE, 0xF8), (0xFF, 0xF6, 0xC8), [(0xC8, 0xE6, 0xC9), (0x81, 0xC7, 0x84), (0x42, 0xAB, 0x44)]),
    ((0xF3, 0xE5, 0xF5), (0xFD, 0xF9, 0xFE), (0xFF, 0xE9, 0xD0), [(0xD9, 0xE4, 0xF0), (0xB6, 0xC8, 0xE2), (0x8E, 0xA8, 0xD2)]),
    ((0xE0, 0xF7, 0xFA), (0xF9, 0xFE, 0xFD), (0xFF, 0xF8, 0xE1), [(0xB2, 0xEB, 0xF2), (0x80, 0xDE, 0xEA), (0x4D, 0xB6, 0xAC)]),
    ((0xFF, 0xF3, 0xE0), (0xFF, 0xFD, 0xF7), (0xFF, 0xE0, 0x82), [(0xE6, 0xEE, 0xC2), (0xC5, 0xE1, 0xA5), (0x9C, 0xCC, 0x65)]),
    ((0xE1, 0xEA, 0xF5), (0xF6, 0xF8, 0xFB), (0xFF, 0xEF, 0xD5), [(0xD6, 0xE0, 0xD0), (0xB0, 0xC8, 0xA8), (0x84, 0xAC, 0x7C)]),
    ((0xEC, 0xEF, 0xF1), (0xFA, 0xFB, 0xFC), (0xFF, 0xF5, 0xE6), [(0xDC, 0xE8, 0xD8), (0xB7, 0xD5, 0xB0), (0x8B, 0xBD, 0x84)]),
]

WINTER_SKIES = [
    ((0xDC, 0xEB, 0xF8), (0xF7, 0xFA, 0xFE)),
    ((0xE3, 0xE8, 0xF8), (0xFB, 0xFA, 0xFE)),
    ((0xD6, 0xEC, 0xF3), (0xF5, 0xFB, 0xFD)),
    ((0xE8, 0xE4, 0xF4), (0xFC, 0xFA, 0xFE)),
    ((0xDA, 0xE6, 0xF2), (0xF4, 0xF8, 0xFC)),
    ((0xF0, 0xE8, 0xEE), (0xFE, 0xFB, 0xFC)),
    ((0xD8, 0xEE, 0xF0), (0xF6, 0xFC, 0xFC)),
    ((0xE0, 0xE6, 0xF0), (0xF8, 0xFA, 0xFD)),
]
SNOW = [(0xE9, 0xF1, 0xF8), (0xF3, 0xF7, 0xFB), (0xFF, 0xFF, 0xFF)]
FIR = (0x5E, 0x8F, 0x6E)
FIR_DARK = (0x46, 0x75, 0x57)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hill_line(rng, base, amplitude):
    """Heights per column: a sum of a few slow waves around the base line."""
    waves = [(rng.uniform(0.6, 2.2), rng.uniform(0, 2 * math.pi), rng.uniform(0.4, 1.0)) for _ in range(3)]
    total = sum(w[2] for w in waves)
    line = []
    for x in range(WIDTH):
        u = x / WIDTH * 2 * math.pi
        value = sum(w[2] * math.sin(u * w[0] + w[1]) for w in waves) / total
        line.append(base + amplitude * value)
    return line


def draw(sky_top, sky_bottom, sun, layers, rng, winter):
    sun_x = rng.uniform(0.15, 0.85) * WIDTH
    sun_y = rng.uniform(0.16, 0.3) * HEIGHT
    sun_r = rng.uniform(60, 95)
    bases = [0.66, 0.76, 0.86]
    lines = [hill_line(rng, bases[i] * HEIGHT, (46 - i * 10) * rng.uniform(0.8, 1.2)) for i in range(len(layers))]
    firs = []
    if winter:
        for _ in range(rng.randint(5, 9)):
            fx = rng.uniform(0.03, 0.97) * WIDTH
            layer = rng.randint(1, 2)
            ground = lines[layer][int(fx)]
            size = rng.uniform(50, 95) * (0.8 if layer == 1 else 1.0)
            firs.append((fx, ground + 6, size, layer))
    pixels = bytearray(WIDTH * HEIGHT * 3)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        row_sky = mix(sky_top, sky_bottom, min(1.0, t * 1.25))
        dy = y - sun_y
        for x in range(WIDTH):
            colour = row_sky
            # The sun with a soft halo.
            d = math.hypot(x - sun_x, dy)
            if d < sun_r * 3:
                if d <= sun_r:
                    glow = 1.0 if d <= sun_r - 1 else sun_r - d
                    colour = mix(colour, sun, 0.9 * glow + 0.0)
                else:
                    colour = mix(colour, sun, 0.35 * (1 - (d - sun_r) / (sun_r * 2)) ** 2)
            for i, line in enumerate(lines):
                cover = y - line[x] + 0.5
                if cover > 0:
                    fill = layers[i]
                    # Each hill darkens a little towards its foot.
                    shade = min(1.0, (y - line[x]) / 240.0) * 0.12
                    fill = mix(fill, (fill[0] * 0.85, fill[1] * 0.85, fill[2] * 0.9), shade)
                    colour = mix(colour, fill, min(1.0, cover))
                if winter:
                    for fx, ground, size, layer in firs:
                        if layer != i:
                            continue
                        top = ground - size
                        if top <= y <= ground:
                            half = (y - top) / size * size * 0.32
                            # Three tiers: the width steps back at each.
                            tier = ((y - top) / size * 3) % 1.0
                            half *= 0.7 + 0.3 * tier
                            edge = half - abs(x - fx) + 0.5
                            if edge > 0:
                                tone = FIR_DARK if x > fx else FIR
                                colour = mix(colour, tone, min(1.0, edge))
                        elif ground < y <= ground + size * 0.12 and abs(x - fx) < size * 0.05:
                            colour = mix(colour, (0x7A, 0x5C, 0x48), 1.0)
            o = (y * WIDTH + x) * 3
            pixels[o] = int(colour[0] + 0.5)
            pixels[o + 1] = int(colour[1] + 0.5)
            pixels[o + 2] = int(colour[2] + 0.5)
    if winter:
        for _ in range(260):
            cx = rng.uniform(0, WIDTH)
            cy = rng.uniform(0, HEIGHT * 0.8)
            r = rng.uniform(1.5, 4.0)
            for y in range(max(0, int(cy - r - 1)), min(HEIGHT, int(cy + r + 2))):
                for x in range(max(0, int(cx - r - 1)), min(WIDTH, int(cx + r + 2))):
                    cover = r - math.hypot(x - cx, y - cy) + 0.5
                    if cover <= 0:
                        continue
                    a = min(1.0, cover) * 0.85
                    o = (y * WIDTH + x) * 3
                    for k in range(3):
                        pixels[o + k] = int(pixels[o + k] + (255 - pixels[o + k]) * a + 0.5)
    return pixels


def encode(pixels, path):
    with tempfile.NamedTemporaryFile(suffix=".rgb", delete=False) as raw:
        raw.write(pixels)
        raw_path = raw.name
    try:
        subprocess.run(
            ["gst-launch-1.0", "-q", "filesrc", "location=" + raw_path, "!", "rawvideoparse",
             "width=%d" % WIDTH, "height=%d" % HEIGHT, "format=rgb", "framerate=1/1", "!", "videoconvert", "!",
             "jpegenc", "quality=%d" % QUALITY, "!", "filesink", "location=" + path],
            check=True)
    finally:
        os.unlink(raw_path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "zanth_common", "assets",
                                                             "images", "splash")
    os.makedirs(os.path.join(out, "new_year"), exist_ok=True)
    for n, (top, bottom, sun, layers) in enumerate(ORDINARY, start=1):
        rng = random.Random(1000 + n)
        encode(draw(top, bottom, sun, layers, rng, False), os.path.join(out, "%d.jpg" % n))
    for m, (top, bottom) in enumerate(WINTER_SKIES, start=1):
        rng = random.Random(2000 + m)
        encode(draw(top, bottom, (0xFF, 0xF8, 0xEC), SNOW, rng, True), os.path.join(out, "new_year", "%d.jpg" % m))


if __name__ == "__main__":
    main()
