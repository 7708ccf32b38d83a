"""Small signal toolkit for the sound generator: mono float signals as lists
at RATE, oscillators, a seeded noise source, biquad filters, envelopes, and
the loudness measure the content test uses too."""
import math
import struct
import wave

RATE = 22050
WINDOW = RATE // 10  # loudness window: the loudest 100 ms


def samples(seconds):
    return int(round(seconds * RATE))


class Noise:
    """xorshift32: the same seed gives the same noise on every machine."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() + 1) / 2

    def white(self, n):
        return [self.next() for _ in range(n)]


def curve(n, points):
    """A piecewise-linear control curve through (seconds, value) points."""
    out = []
    j = 0
    for i in range(n):
        t = i / RATE
        while j + 1 < len(points) - 1 and points[j + 1][0] <= t:
            j += 1
        (t0, v0), (t1, v1) = points[j], points[min(j + 1, len(points) - 1)]
        if t1 <= t0 or t <= t0:
            out.append(v0 if t <= t0 else v1)
        else:
            out.append(v0 + (v1 - v0) * min(1.0, (t - t0) / (t1 - t0)))
    return out


def expo(n, f0, f1):
    """An exponential sweep from f0 to f1 over n samples (pitch sweeps)."""
    if n <= 1:
        return [f0] * n
    r = math.log(f1 / f0) / (n - 1)
    return [f0 * math.exp(r * i) for i in range(n)]


def osc(freq, n, shape="sine", phase=0.0):
    """freq: a number or a per-sample list of Hz."""
    out = []
    p = phase
    for i in range(n):
        f = freq[i] if isinstance(freq, list) else freq
        p += f / RATE
        p -= math.floor(p)
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "saw":
            v = 2 * p - 1
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v)
    return out


def decay(n, attack, half_life, hold=0.0):
    """A percussive envelope: linear attack, a hold, then exponential decay
    that halves every half_life seconds."""
    a, h = max(1, samples(attack)), samples(hold)
    k = math.log(2) / max(1e-4, half_life * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-k * (i - a - h)))
    return out


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def gain(x, g):
    return [v * g for v in x]


def mix(n, *layers):
    """Sums (signal, start_seconds, gain) layers into n samples."""
    out = [0.0] * n
    for sig, start, g in layers:
        s = samples(start)
        for i, v in enumerate(sig):
            if 0 <= s + i < n:
                out[s + i] += v * g
    return out


def biquad(x, kind, freq, q=0.707):
    """RBJ biquad: lowpass, highpass or bandpass; freq may be a per-sample
    list (coefficients follow it every 16 samples)."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    coef = None
    for i, v in enumerate(x):
        if coef is None or (isinstance(freq, list) and i % 16 == 0):
            f = freq[i] if isinstance(freq, list) else freq
            f = min(max(f, 10.0), RATE * 0.45)
            w = 2 * math.pi * f / RATE
            alpha = math.sin(w) / (2 * q)
            c = math.cos(w)
            if kind == "lowpass":
                b = ((1 - c) / 2, 1 - c, (1 - c) / 2)
            elif kind == "highpass":
                b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
            else:  # bandpass, 0 dB peak
                b = (alpha, 0.0, -alpha)
            a0 = 1 + alpha
            coef = (b[0] / a0, b[1] / a0, b[2] / a0, -2 * c / a0, (1 - alpha) / a0)
        b0, b1, b2, a1, a2 = coef
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def formants(x, peaks):
    """A vowel: the source through parallel band-passes at (Hz, gain)."""
    out = [0.0] * len(x)
    for f, g in peaks:
        for i, v in enumerate(biquad(x, "bandpass", f, 8.0)):
            out[i] += v * g
    return out


def fade_edges(x, fade_in, fade_out):
    """Raised-cosine fades so a sound starts and ends at silence."""
    n = len(x)
    a, b = max(1, samples(fade_in)), max(1, samples(fade_out))
    y = list(x)
    for i in range(min(a, n)):
        y[i] *= math.sin(math.pi / 2 * i / a) ** 2
    for i in range(min(b, n)):
        y[n - 1 - i] *= math.sin(math.pi / 2 * i / b) ** 2
    return y


def rms_db(x):
    if not x:
        return -120.0
    m = sum(v * v for v in x) / len(x)
    return 10 * math.log10(m) if m > 0 else -120.0


def loudness_db(x, window=WINDOW):
    """The RMS of the loudest window (the whole sound if it is shorter)."""
    if len(x) <= window:
        return rms_db(x)
    sq = [v * v for v in x]
    acc = sum(sq[:window])
    best = acc
    for i in range(window, len(sq)):
        acc += sq[i] - sq[i - window]
        best = max(best, acc)
    return 10 * math.log10(best / window) if best > 0 else -120.0


def peak_db(x):
    p = max((abs(v) for v in x), default=0.0)
    return 20 * math.log10(p) if p > 0 else -120.0


def soft_limit(x, ceiling):
    """Leaves everything below 70 % of the ceiling alone and bends the rest
    smoothly toward the ceiling."""
    knee = 0.7 * ceiling
    out = []
    for v in x:
        a = abs(v)
        if a > knee:
            a = knee + (ceiling - knee) * math.tanh((a - knee) / (ceiling - knee))
        out.append(math.copysign(a, v))
    return out


def level(x, target_db, ceiling_db, measure=loudness_db):
    """Scales to the target loudness, limiting peaks to the ceiling; a few
    rounds, since limiting lowers the loudness a little."""
    ceiling = 10 ** (ceiling_db / 20)
    y = x
    for _ in range(4):
        y = gain(y, 10 ** ((target_db - measure(y)) / 20))
        y = soft_limit(y, ceiling)
    return y


def read_wav(path):
    """A mono or stereo 16-bit WAV as a mono float list and its rate."""
    with wave.open(path, "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        raise ValueError(path + ": expected 16-bit samples")
    vals = struct.unpack("<%dh" % (len(raw) // 2), raw)
    if ch == 1:
        return [v / 32768.0 for v in vals], rate
    return [sum(vals[i:i + ch]) / (ch * 32768.0) for i in range(0, len(vals), ch)], rate


def write_wav(path, x):
    frames = struct.pack("<%dh" % len(x), *(max(-32767, min(32767, int(round(v * 32767)))) for v in x))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
