#!/usr/bin/env python3
"""Draws the built-in house ads of assets/ads: a 640x100 banner (PNG) and a 480x320 animated
interstitial (GIF) for Lumivale, with the sun goddess, the title and a call to play.

Standard library only; the PNG and GIF writers are the ad server's demo-image ones:
python3 tools/ads/make_builtin_ads.py assets/ads
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "adserver"))
import make_demo_images as pix  # noqa: E402

pix.PALETTE = [
    (14, 10, 40), (40, 28, 62), (72, 50, 96), (96, 44, 138),      # night, cave, dusk
    (255, 196, 60), (255, 140, 40), (255, 236, 150), (255, 255, 255),  # sun, text
    (34, 22, 34), (255, 222, 186), (214, 52, 74), (16, 12, 20),   # hair, skin, robe, shadow
    (56, 196, 120), (250, 150, 164), (24, 120, 80), (120, 220, 240),  # button, cheeks, button edge, sky
]
NIGHT, CAVE, CAVE_MID, DUSK, GOLD, ORANGE, PALE, WHITE, HAIR, SKIN, ROBE, SHADOW, GREEN, PINK, DEEP_GREEN, SKY = range(16)

pix.FONT.update({
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    '!': ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
})


def ellipse(cv, cx, cy, rx, ry, c):
    for y in range(max(0, cy - ry), min(cv.h, cy + ry + 1)):
        t = 1 - ((y - cy) / ry) ** 2
        if t < 0:
            continue
        dx = int(rx * math.sqrt(t))
        cv.fill_rect(cx - dx, y, cx + dx + 1, y + 1, c)


def rays(cv, cx, cy, r0, r1, count, phase, c):
    """Sun rays: short thick spokes between radii r0 and r1, turned by `phase` (0..1)."""
    for i in range(count):
        a = 2 * math.pi * (i + phase) / count
        for step in range(r0, r1):
            x, y = int(cx + step * math.cos(a)), int(cy + step * math.sin(a))
            cv.fill_rect(x - 2, y - 2, x + 3, y + 3, c)


def rounded_rect(cv, x0, y0, x1, y1, r, c):
    cv.fill_rect(x0 + r, y0, x1 - r, y1, c)
    cv.fill_rect(x0, y0 + r, x1, y1 - r, c)
    for cx, cy in ((x0 + r, y0 + r), (x1 - r - 1, y0 + r), (x0 + r, y1 - r - 1), (x1 - r - 1, y1 - r - 1)):
        cv.disc(cx, cy, r, c)


def goddess(cv, cx, cy, s, phase):
    """The sun goddess: a halo of turning rays, black hair, a smiling face and a red robe."""
    rays(cv, cx, cy, int(s * 1.25), int(s * 1.75), 12, phase, ORANGE if phase < 0.5 else GOLD)
    cv.disc(cx, cy, int(s * 1.2), GOLD)
    cv.disc(cx, cy, int(s * 1.05), PALE)
    ellipse(cv, cx, cy + s // 3, int(s * 0.78), int(s * 1.0), HAIR)       # hair behind the face
    ellipse(cv, cx, cy + int(s * 1.35), int(s * 0.75), int(s * 0.5), ROBE)  # shoulders
    ellipse(cv, cx, cy, int(s * 0.55), int(s * 0.66), SKIN)
    cv.fill_rect(cx - int(s * 0.58), cy - int(s * 0.7), cx + int(s * 0.58), cy - int(s * 0.3), HAIR)  # fringe
    e = max(1, s // 10)
    for ex in (cx - s // 4, cx + s // 4):
        cv.fill_rect(ex - e, cy - e // 2, ex + e + 1, cy + e, SHADOW)        # closed, smiling eyes
        cv.disc(ex, cy + int(s * 0.25), e, PINK)                              # cheeks
    cv.fill_rect(cx - s // 6, cy + int(s * 0.36), cx + s // 6 + 1, cy + int(s * 0.36) + e, ROBE)  # smile
    cv.disc(cx, cy - int(s * 0.95), max(2, s // 6), GOLD)                     # hair ornament


def title(cv, text, x, y, scale, c):
    cv.text(text, x + max(1, scale // 2), y + max(1, scale // 2), scale, SHADOW)
    cv.text(text, x, y, scale, c)


def button(cv, x0, y0, x1, y1, label, scale, lit):
    rounded_rect(cv, x0, y0 + 3, x1, y1 + 3, 8, DEEP_GREEN)
    rounded_rect(cv, x0, y0, x1, y1, 8, GREEN)
    tw = cv.text_width(label, scale)
    cv.text(label, (x0 + x1 - tw) // 2, (y0 + y1 - 7 * scale) // 2, scale, WHITE if lit else PALE)


def backdrop(cv):
    for i in range(4):
        cv.fill_rect(0, cv.h * i // 4, cv.w, cv.h * (i + 1) // 4, [NIGHT, CAVE, DUSK, CAVE_MID][i])
    for i in range(40):  # a few stars
        x, y = (i * 97) % cv.w, (i * 53) % max(1, cv.h // 2)
        cv.fill_rect(x, y, x + 2, y + 2, PALE if i % 3 else SKY)


def banner(phase=0.0):
    cv = pix.Canvas(640, 100)
    backdrop(cv)
    ellipse(cv, 20, 110, 90, 80, NIGHT)  # the cave mouth
    goddess(cv, 80, 48, 26, phase)
    title(cv, "LUMIVALE", 150, 16, 5, GOLD)
    cv.text("DANCE THE SUN OUT", 152, 66, 2, SKY)
    button(cv, 470, 26, 626, 74, "PLAY NOW", 3, True)
    return cv


def interstitial(phase):
    cv = pix.Canvas(480, 320)
    backdrop(cv)
    ellipse(cv, 60, 330, 150, 150, NIGHT)  # the cave mouth, bottom left
    ellipse(cv, 60, 330, 120, 125, SHADOW)
    goddess(cv, 340, 140, 58, phase)
    tw = cv.text_width("LUMIVALE", 8)
    title(cv, "LUMIVALE", (480 - tw) // 2, 18, 8, GOLD)
    cv.text("DANCE THE SUN GODDESS OUT", 32, 250, 2, SKY)
    button(cv, 120, 270, 360, 310, "PLAY NOW!", 3, phase < 0.5)
    return cv


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/ads"
    os.makedirs(out, exist_ok=True)
    pix.write_png(os.path.join(out, "banner.png"), banner())
    pix.write_gif(os.path.join(out, "interstitial.gif"), [interstitial(i / 4) for i in range(4)], 40)
    for name in ("banner.png", "interstitial.gif"):
        print(name, os.path.getsize(os.path.join(out, name)))


if __name__ == "__main__":
    main()
