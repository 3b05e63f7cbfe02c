#!/usr/bin/env python3
"""Draws the demo house-ad images of assets/adserver/images: still PNGs and animated GIFs.

Standard library only (zlib for PNG, a small LZW coder for GIF), so anyone can regenerate
them: python3 tools/adserver/make_demo_images.py assets/adserver/images/Lumivale
"""
import math
import os
import struct
import sys
import zlib

PALETTE = [
    (12, 10, 32), (34, 22, 74), (70, 36, 120), (120, 50, 150),   # night sky
    (255, 196, 60), (255, 150, 40), (255, 236, 150), (255, 255, 255),  # sun, text
    (40, 160, 200), (90, 210, 230), (230, 80, 110), (20, 20, 20),
    (60, 200, 120), (200, 240, 200), (150, 150, 170), (250, 120, 170),
]

FONT = {  # 5x7 glyphs, one string per row
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'J': ["00111", "00010", "00010", "00010", "10010", "10010", "01100"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    ' ': ["00000"] * 7,
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h)

    def fill_rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            row = y * self.w
            self.px[row + max(0, x0):row + min(self.w, x1)] = bytes([c]) * (min(self.w, x1) - max(0, x0))

    def disc(self, cx, cy, r, c):
        for y in range(max(0, cy - r), min(self.h, cy + r + 1)):
            dx = int(math.sqrt(max(0, r * r - (y - cy) ** 2)))
            self.fill_rect(cx - dx, y, cx + dx + 1, y + 1, c)

    def text(self, s, x, y, scale, c):
        for ch in s:
            for gy, row in enumerate(FONT[ch]):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.fill_rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            x += 6 * scale

    @staticmethod
    def text_width(s, scale):
        return len(s) * 6 * scale - scale


def draw(w, h, lang, phase):
    """One picture: a night sky in bands, a sun that moves with `phase`, the title and a tag."""
    cv = Canvas(w, h)
    for i in range(4):
        cv.fill_rect(0, h * i // 4, w, h * (i + 1) // 4, i)
    r = h // 3
    cx = int(w * (0.15 + 0.1 * math.sin(phase * 2 * math.pi)))
    cv.disc(cx, h // 2, r + 4, 5)
    cv.disc(cx, h // 2, r, 4)
    title = "LUMIVALE"
    scale = max(2, min(h // 28, int(w * 0.7) // (6 * len(title))))
    tx = (w - cv.text_width(title, scale)) // 2
    cv.text(title, tx + scale, h // 5 + scale, scale, 11)
    cv.text(title, tx, h // 5, scale, 6 + (1 if phase >= 0.5 else 0))
    small = max(1, scale // 2)
    cv.text("PLAY NOW", (w - cv.text_width("PLAY NOW", small)) // 2, h // 5 + 9 * scale, small, 9)
    tag = {"Japanese": "JA", "English": "EN", "TraditionalChinese": "ZH"}[lang]
    tw = cv.text_width(tag, small)
    cv.fill_rect(w - tw - 14, 6, w - 6, 6 + 9 * small, 10)
    cv.text(tag, w - tw - 10, 6 + small, small, 7)
    return cv


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, cv):
    raw = b"".join(b"\0" + bytes(cv.px[y * cv.w:(y + 1) * cv.w]) for y in range(cv.h))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", cv.w, cv.h, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lzw(pixels, min_size):
    """GIF's variable-width LZW: codes packed little-endian, table reset when it reaches 4096."""
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0
    width = min_size + 1

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, eoi + 1

    table, nxt = reset()
    emit(clear)
    cur = b""
    for p in pixels:
        cand = cur + bytes([p])
        if cand in table:
            cur = cand
            continue
        emit(table[cur])
        if nxt < 4096:
            table[cand] = nxt
            nxt += 1
            if nxt > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table, nxt = reset()
            width = min_size + 1
        cur = bytes([p])
    if cur:
        emit(table[cur])
    emit(eoi)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, frames, delay_cs):
    w, h = frames[0].w, frames[0].h
    gif = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0)  # global table of 16 colours
    gif += b"".join(bytes(c) for c in PALETTE)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for cv in frames:
        gif += b"\x21\xF9\x04\x04" + struct.pack("<H", delay_cs) + b"\x00\x00"
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        data = lzw(cv.px, 4)
        gif += b"\x04"
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            gif += bytes([len(block)]) + block
        gif += b"\x00"
    gif += b"\x3B"
    with open(path, "wb") as f:
        f.write(gif)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/adserver/images/Lumivale"
    os.makedirs(out, exist_ok=True)
    # (language, size, kind): every language and size has one still picture; two are also animated.
    plan = [
        ("Japanese", (640, 100), "png"), ("English", (640, 100), "png"), ("TraditionalChinese", (640, 100), "png"),
        ("Japanese", (480, 320), "png"), ("English", (480, 320), "png"), ("TraditionalChinese", (480, 320), "png"),
        ("Japanese", (640, 100), "gif"), ("English", (480, 320), "gif"),
    ]
    for lang, (w, h), kind in plan:
        name = os.path.join(out, f"{lang}_{w}x{h}.{kind}")
        if kind == "png":
            write_png(name, draw(w, h, lang, 0.0))
        else:
            write_gif(name, [draw(w, h, lang, i / 4) for i in range(4)], 25)
        print(name, os.path.getsize(name))


if __name__ == "__main__":
    main()
