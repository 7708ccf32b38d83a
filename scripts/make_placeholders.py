#!/usr/bin/env python3
"""Writes the placeholder sprites in content/ (our own, drawn here in code;
free to use with the project). Run again to regenerate them. The sounds are
made by make_sounds.py."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def crate(x, y):
    edge = x < 6 or y < 6 or x > 57 or y > 57
    brace = abs(x - y) < 5 or abs(x - (63 - y)) < 5
    plank = (y // 16) % 2 == 0
    if edge or brace:
        return (110, 70, 30, 255)
    return (190, 130, 60, 255) if plank else (175, 118, 52, 255)


def disc(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    shade = int(255 - d * 3)
    return (shade, shade, shade, 255)


def panel(x, y):
    border = x < 4 or y < 4 or x > 59 or y > 59
    return (255, 255, 255, 255) if border else (235, 235, 235, 255)


def rounded_box(px, py, x0, y0, x1, y1, r):
    """Whether (px, py) lies in the box with corners rounded by r."""
    cx, cy = min(max(px, x0 + r), x1 - r), min(max(py, y0 + r), y1 - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def banknote(px, py, x0, y0, x1, y1, shade):
    """One note of the cash icon: a border, a face with an inset line, a seal in the middle."""
    if not rounded_box(px, py, x0, y0, x1, y1, 9):
        return None
    if not rounded_box(px, py, x0 + 5, y0 + 5, x1 - 5, y1 - 5, 5):
        return (24 * shade // 10, 96 * shade // 10, 50 * shade // 10)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    d = math.hypot((px - mx) * 1.25, py - my)
    if d < 13:
        return (30 * shade // 10, 120 * shade // 10, 62 * shade // 10)
    if d < 17:
        return (200 * shade // 10, 245 * shade // 10, 205 * shade // 10)
    if not rounded_box(px, py, x0 + 10, y0 + 10, x1 - 10, y1 - 10, 4) and rounded_box(px, py, x0 + 8, y0 + 8, x1 - 8, y1 - 8, 5):
        return (150 * shade // 10, 230 * shade // 10, 160 * shade // 10)
    for cx, cy in ((x0 + 20, my), (x1 - 20, my)):
        if math.hypot(px - cx, py - cy) < 5:
            return (40 * shade // 10, 140 * shade // 10, 72 * shade // 10)
    k = (py - y0) / (y1 - y0)
    return (int((88 - 30 * k) * shade / 10), int((210 - 40 * k) * shade / 10), int((110 - 30 * k) * shade / 10))


def cash_icon(x, y):
    """A small stack of two banknotes, drawn four samples a pixel for smooth edges."""
    total, alpha = [0, 0, 0], 0
    for sx in (0.25, 0.75):
        for sy in (0.25, 0.75):
            px, py = x + sx, y + sy
            c = banknote(px, py, 6, 26, 122, 94, 10) or banknote(px, py, 16, 6, 124, 74, 8)
            if c:
                total = [t + v for t, v in zip(total, c)]
                alpha += 1
    if not alpha:
        return (0, 0, 0, 0)
    return tuple(min(255, t // alpha) for t in total) + (alpha * 255 // 4,)


os.makedirs(os.path.join(ROOT, "sprites"), exist_ok=True)
png(os.path.join(ROOT, "sprites", "crate.png"), 64, 64, crate)
png(os.path.join(ROOT, "sprites", "disc.png"), 64, 64, disc)
png(os.path.join(ROOT, "sprites", "panel.png"), 64, 64, panel)
png(os.path.join(ROOT, "sprites", "cash.png"), 128, 100, cash_icon)


def tutorial_frame(angle_deg, step, steps):
    """A finger pressing at the centre and dragging toward angle_deg, with the
    arrow it raises; step runs from 0 (press) to steps - 1 (about to release)."""
    a = math.radians(angle_deg)
    reach = 18 + 30 * step / (steps - 1)
    fx, fy = 64 + math.cos(a) * reach, 64 - math.sin(a) * reach

    def pixel(x, y):
        if math.hypot(x - fx, y - fy) < 9:
            return (255, 255, 255, 255)
        # The arrow from the centre along the drag: the web goes where the finger drags.
        t = (x - 64) * math.cos(a) - (y - 64) * -math.sin(a)
        n = abs((x - 64) * math.sin(a) + (y - 64) * math.cos(a))
        if 0 < t < reach and n < 3:
            return (242, 140, 40, 255)
        if math.hypot(x - 64, y - 64) < 5:
            return (200, 200, 200, 255)
        return (20, 28, 40, 230)

    return pixel


for name, angle in (("tutorial1", 0), ("tutorial2", 45), ("tutorial3", 120)):
    os.makedirs(os.path.join(ROOT, "sprites", "tutorial"), exist_ok=True)
    for i in range(8):
        png(os.path.join(ROOT, "sprites", "tutorial", "%s_%d.png" % (name, i)), 128, 128, tutorial_frame(angle, i, 8))
