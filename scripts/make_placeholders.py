#!/usr/bin/env python3
"""Writes the placeholder sprites and sounds in content/ (our own, drawn here
in code; free to use with the project). Run again to regenerate them."""
import math
import os
import struct
import wave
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


def tone(path, seconds, freq):
    rate = 22050
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        n = int(rate * seconds)
        frames = b"".join(
            struct.pack("<h", int(12000 * math.sin(2 * math.pi * freq * i / rate) * (1 - i / n))) for i in range(n))
        w.writeframes(frames)


os.makedirs(os.path.join(ROOT, "sprites"), exist_ok=True)
os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
png(os.path.join(ROOT, "sprites", "crate.png"), 64, 64, crate)
png(os.path.join(ROOT, "sprites", "disc.png"), 64, 64, disc)
png(os.path.join(ROOT, "sprites", "panel.png"), 64, 64, panel)
tone(os.path.join(ROOT, "sounds", "click.wav"), 0.08, 880)
tone(os.path.join(ROOT, "sounds", "tone.wav"), 0.5, 440)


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


def song(path, notes, beat, wave_shape=0.3, volume=7000):
    """A short loop: notes are semitones above A3 (None rests), one per beat,
    with a soft square-ish tone and a little bass under every fourth beat."""
    rate = 22050
    step = int(rate * beat)
    samples = []
    for k, note in enumerate(notes):
        for i in range(step):
            t = i / rate
            env = min(1.0, i / 200) * max(0.0, 1 - i / step) ** 0.5
            v = 0.0
            if note is not None:
                f = 220 * 2 ** (note / 12)
                s = math.sin(2 * math.pi * f * t)
                v += (s + wave_shape * math.copysign(1, s)) / (1 + wave_shape) * env
            if k % 4 == 0:
                v += 0.6 * math.sin(2 * math.pi * 55 * t) * max(0.0, 1 - i / step)
            samples.append(int(max(-1, min(1, v * 0.6)) * volume * 2))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def effect(path, seconds, start_freq, end_freq, noise=0.0, volume=14000):
    """A pitch sweep with an optional noise burst: zips, thuds and chimes."""
    rate = 22050
    n = int(rate * seconds)
    rng = 12345
    out = []
    phase = 0.0
    for i in range(n):
        f = start_freq + (end_freq - start_freq) * i / n
        phase += 2 * math.pi * f / rate
        rng = (rng * 1103515245 + 12345) & 0x7FFFFFFF
        v = (1 - noise) * math.sin(phase) + noise * (rng / 0x3FFFFFFF - 1)
        out.append(int(v * volume * (1 - i / n)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", s) for s in out))


music = os.path.join(ROOT, "sounds", "music")
os.makedirs(music, exist_ok=True)
song(os.path.join(music, "jungle.wav"), [0, 3, 7, 10, 7, 3, 5, None, 0, 3, 7, 12, 10, 7, 5, None], 0.25)
song(os.path.join(music, "city.wav"), [0, 7, 12, 7, 2, 9, 14, 9, 4, 11, 16, 11, 2, 9, 14, None], 0.22, 0.8)
song(os.path.join(music, "game_over.wav"), [12, 10, 7, 5, 3, 2, 0, None], 0.35)
effect(os.path.join(ROOT, "sounds", "web.wav"), 0.18, 1800, 500, 0.35)
effect(os.path.join(ROOT, "sounds", "hit.wav"), 0.2, 180, 60, 0.5)
effect(os.path.join(ROOT, "sounds", "pick.wav"), 0.12, 1200, 1900)
effect(os.path.join(ROOT, "sounds", "claim.wav"), 0.45, 600, 1400)
effect(os.path.join(ROOT, "sounds", "announce_double.wav"), 0.6, 500, 900)
effect(os.path.join(ROOT, "sounds", "announce_triple.wav"), 0.8, 500, 1200)
effect(os.path.join(ROOT, "sounds", "announce_rampage.wav"), 1.0, 400, 1500)
effect(os.path.join(ROOT, "sounds", "enemy_death.wav"), 0.35, 420, 90, 0.4)
effect(os.path.join(ROOT, "sounds", "explosion.wav"), 0.6, 140, 40, 0.9)
effect(os.path.join(ROOT, "sounds", "barrel_break.wav"), 0.25, 300, 120, 0.7)
