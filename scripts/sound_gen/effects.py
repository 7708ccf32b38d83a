"""The game's sound effects, each built from noise, oscillators, filters and
envelopes. Every function returns a raw signal; make_sounds.py fades its
edges and matches its loudness to the group's."""
import math

from .dsp import (Noise, biquad, curve, decay, expo, formants, gain, mix, mul, osc, samples)


def _burst(noise, seconds, kind, freq, attack, half_life, q=0.707):
    n = samples(seconds)
    return mul(biquad(noise.white(n), kind, freq, q), decay(n, attack, half_life))


def _thump(seconds, f0, f1, half_life):
    n = samples(seconds)
    return mul(osc(expo(n, f0, f1), n), decay(n, 0.002, half_life))


def _bell(freq, seconds, half_life, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.18), (8.9, 0.08))):
    """A struck metal bar: inharmonic partials, the high ones dying first."""
    n = samples(seconds)
    out = [0.0] * n
    for ratio, g in partials:
        env = decay(n, 0.001, half_life / math.sqrt(ratio))
        for i, v in enumerate(osc(freq * ratio, n)):
            out[i] += v * env[i] * g
    return out


def _grains(noise, seconds, count, spread, lo, hi, grain=0.012, q=2.0):
    """Debris: short band-passed clicks scattered over `spread` seconds, each
    a little quieter than the last."""
    n = samples(seconds)
    layers = []
    for k in range(count):
        at = noise.uniform(0, spread) * (k / max(1, count - 1)) ** 0.7
        f = noise.uniform(lo, hi)
        g = noise.uniform(0.4, 1.0) * (1 - 0.6 * k / count)
        layers.append((_burst(noise, grain * 4, "bandpass", f, 0.0005, grain, q), at, g))
    return mix(n, *layers)


def _cry(seconds, f0, f1, vowel, vibrato=6.0, seed=0):
    """A short voiced shout: a sawtooth that jumps up a little, then falls
    from f0 to f1, with vibrato, a rasp of pitch jitter and breath, shaped
    into a vowel."""
    n = samples(seconds)
    base = expo(n, f0, f1)
    arc = curve(n, [(0, 0.92), (seconds * 0.15, 1.08), (seconds, 1.0)])
    wobble = osc(vibrato, n)
    noise = Noise(seed)
    rasp = biquad(noise.white(n), "lowpass", 60)
    pitch = [f * a * (1 + 0.03 * w + 0.25 * r) for f, a, w, r in zip(base, arc, wobble, rasp)]
    src = [v + 0.25 * noise.next() for v in osc(pitch, n, "saw")]
    voiced = formants(src, vowel)
    return mul(voiced, curve(n, [(0, 0), (0.02, 1), (seconds * 0.5, 0.75), (seconds, 0)]))


AH = ((750, 1.0), (1150, 0.6), (2600, 0.25))
OH = ((500, 1.0), (900, 0.5), (2400, 0.15))
UH = ((400, 1.0), (1100, 0.35), (2300, 0.12))


def web_cast():
    """A whoosh as the web flies, ending in a sticky thup where it lands."""
    noise = Noise(11)
    n = samples(0.32)
    sweep = expo(n, 3200, 700)
    whoosh = mul(biquad(noise.white(n), "bandpass", sweep, 1.6),
                 curve(n, [(0, 0), (0.05, 1), (0.2, 0.55), (0.32, 0)]))
    zip_ = mul(osc(expo(samples(0.1), 2200, 900), samples(0.1), "triangle"), decay(samples(0.1), 0.002, 0.02))
    return mix(n, (whoosh, 0, 1.0), (zip_, 0, 0.25), (web_stick(), 0.17, 0.8))


def web_stick():
    """The web sticking to a surface: a short wet thup."""
    noise = Noise(12)
    n = samples(0.14)
    body = _thump(0.14, 260, 120, 0.025)
    splat = _burst(noise, 0.14, "lowpass", 1400, 0.001, 0.015)
    return mix(n, (body, 0, 1.0), (splat, 0, 0.7))


def enemy_death():
    """The strike that knocks an enemy out: a thwack, a crunch and its cry."""
    noise = Noise(21)
    n = samples(0.62)
    thwack = _burst(noise, 0.2, "lowpass", 2500, 0.0008, 0.02)
    body = _thump(0.25, 170, 55, 0.05)
    crunch = _grains(noise, 0.25, 9, 0.1, 900, 3200, 0.008, 3.0)
    cry = _cry(0.42, 640, 300, AH, seed=22)
    return mix(n, (thwack, 0, 1.0), (body, 0, 1.0), (crunch, 0.01, 0.8), (cry, 0.16, 0.8))


def hero_hit():
    """The hero taking a blow: a heavy punch and a short grunt."""
    noise = Noise(31)
    n = samples(0.42)
    punch = _burst(noise, 0.2, "lowpass", 900, 0.001, 0.03)
    body = _thump(0.3, 120, 45, 0.06)
    grunt = _cry(0.22, 210, 160, UH, vibrato=0, seed=32)
    return mix(n, (punch, 0, 1.0), (body, 0, 1.2), (grunt, 0.05, 0.5))


def hero_death():
    """The hero going down: a crushing blow and a falling cry."""
    noise = Noise(41)
    n = samples(1.2)
    blow = _burst(noise, 0.4, "lowpass", 1200, 0.001, 0.06)
    boom = _thump(0.6, 110, 35, 0.12)
    cry = _cry(0.9, 380, 140, OH, vibrato=5, seed=42)
    return mix(n, (blow, 0, 1.0), (boom, 0, 1.2), (cry, 0.08, 0.6))


def cash_burst():
    """Cash bursting out of a knocked-out enemy: a spray of coins."""
    noise = Noise(51)
    n = samples(0.6)
    layers = []
    for k in range(10):
        at = 0.035 * k + noise.uniform(0, 0.02)
        f = noise.uniform(2100, 3600)
        layers.append((_bell(f, 0.2, 0.035, ((1, 1.0), (1.52, 0.5), (2.7, 0.25))), at, 1 - 0.05 * k))
    pop = _burst(noise, 0.08, "bandpass", 700, 0.001, 0.012, 1.2)
    return mix(n, (pop, 0, 1.2), *layers)


def cash_pick():
    """A cash pickup: a bright two-note chime."""
    n = samples(0.45)
    return mix(n, (_bell(1976, 0.25, 0.05), 0, 1.0), (_bell(2637, 0.35, 0.09), 0.07, 1.0))


def claim():
    """The reward paid out: a rising arpeggio of bells over a coin shimmer."""
    noise = Noise(61)
    n = samples(1.1)
    notes = [1047, 1319, 1568, 2093]
    layers = [(_bell(f, 0.7, 0.14), 0.08 * k, 0.9) for k, f in enumerate(notes)]
    shimmer = mul(biquad(noise.white(n), "highpass", 6000), curve(n, [(0, 0), (0.25, 0.25), (1.1, 0)]))
    return mix(n, (shimmer, 0, 1.0), *layers)


def needle_tick():
    """The reward needle passing a mark: a dry tick."""
    noise = Noise(71)
    n = samples(0.06)
    return mix(n, (_burst(noise, 0.06, "bandpass", 3800, 0.0003, 0.004, 2.5), 0, 1.0),
               (mul(osc(1700, n), decay(n, 0.0005, 0.006)), 0, 0.5))


def click():
    """A button press: a short, soft click with a little pitch."""
    noise = Noise(81)
    n = samples(0.09)
    tone = mul(osc(expo(n, 1400, 900), n), decay(n, 0.001, 0.012))
    tick = _burst(noise, 0.09, "bandpass", 2500, 0.0003, 0.003, 1.5)
    return mix(n, (tone, 0, 1.0), (tick, 0, 0.6))


def toggle():
    """A switch flipped: two quick rising blips."""
    n = samples(0.16)
    a = mul(osc(740, samples(0.06), "triangle"), decay(samples(0.06), 0.002, 0.015))
    b = mul(osc(1110, samples(0.09), "triangle"), decay(samples(0.09), 0.002, 0.02))
    return mix(n, (a, 0, 1.0), (b, 0.05, 1.0))


def crate_break():
    """A wooden crate smashed: a hollow knock and splintering planks."""
    noise = Noise(91)
    n = samples(0.6)
    knock = mix(samples(0.3), (_bell(210, 0.3, 0.03, ((1, 1.0), (2.3, 0.5), (3.9, 0.3))), 0, 1.0))
    crack = _burst(noise, 0.15, "bandpass", 1800, 0.0005, 0.012, 0.9)
    splinters = _grains(noise, 0.6, 14, 0.35, 500, 2500, 0.01, 4.0)
    return mix(n, (knock, 0, 1.0), (crack, 0, 1.0), (splinters, 0.02, 0.9))


def rock_break():
    """A rock group shattering: a deep crack and rolling stones."""
    noise = Noise(101)
    n = samples(0.8)
    crack = _burst(noise, 0.2, "lowpass", 3000, 0.0005, 0.015)
    rumble = mul(biquad(noise.white(n), "lowpass", 260), decay(n, 0.005, 0.15))
    stones = _grains(noise, 0.8, 16, 0.5, 300, 1400, 0.015, 3.0)
    return mix(n, (crack, 0, 0.9), (rumble, 0, 2.5), (stones, 0.03, 1.0))


def wall_break():
    """A breakable wall caving in: a heavy crash and falling debris."""
    noise = Noise(111)
    n = samples(1.0)
    crash = _burst(noise, 0.35, "lowpass", 1800, 0.001, 0.05)
    boom = _thump(0.5, 90, 40, 0.12)
    debris = _grains(noise, 1.0, 22, 0.7, 400, 2200, 0.014, 3.0)
    return mix(n, (crash, 0, 1.0), (boom, 0, 1.0), (debris, 0.05, 0.9))


def door():
    """A heavy door sliding open and landing with a clunk."""
    noise = Noise(121)
    n = samples(0.9)
    slide_n = samples(0.65)
    rattle = [1 + 0.4 * v for v in osc(23, slide_n)]
    slide = mul(mul(biquad(noise.white(slide_n), "bandpass", expo(slide_n, 240, 420), 2.0), rattle),
                curve(slide_n, [(0, 0), (0.1, 1), (0.55, 0.8), (0.65, 0)]))
    clunk = mix(samples(0.3), (_thump(0.3, 140, 70, 0.04), 0, 1.0),
                (_bell(520, 0.3, 0.04, ((1, 1.0), (2.4, 0.4))), 0, 0.3))
    return mix(n, (slide, 0, 1.3), (clunk, 0.6, 1.0))


def weight():
    """A weight trap dropping: a short whistle down and a ringing iron slam."""
    noise = Noise(131)
    n = samples(1.0)
    fall_n = samples(0.25)
    whistle = mul(biquad(noise.white(fall_n), "bandpass", expo(fall_n, 1800, 600), 5.0),
                  curve(fall_n, [(0, 0), (0.2, 1), (0.25, 0)]))
    slam = _burst(noise, 0.3, "lowpass", 1500, 0.0008, 0.03)
    boom = _thump(0.45, 100, 45, 0.09)
    ring = _bell(180, 0.75, 0.22, ((1, 1.0), (2.61, 0.6), (4.6, 0.35), (7.1, 0.2)))
    return mix(n, (whistle, 0, 0.5), (slam, 0.25, 1.0), (boom, 0.25, 1.0), (ring, 0.25, 0.45))


def explosion():
    """A barrel blowing up: a blast and a rolling tail."""
    noise = Noise(141)
    n = samples(1.3)
    blast = mul(biquad(noise.white(n), "lowpass", expo(n, 4000, 300)), decay(n, 0.002, 0.14))
    boom = _thump(0.8, 70, 30, 0.18)
    debris = _grains(noise, 1.3, 12, 0.9, 500, 2000, 0.012, 3.0)
    return mix(n, (blast, 0, 1.6), (boom, 0, 1.2), (debris, 0.1, 0.5))


def rope_tear():
    """A rope snapping: fibres ripping and a whip-like crack."""
    noise = Noise(151)
    n = samples(0.5)
    fibres = _grains(noise, 0.4, 18, 0.22, 1200, 4000, 0.006, 2.0)
    snap = _burst(noise, 0.12, "highpass", 1500, 0.0005, 0.01)
    recoil = mul(biquad(noise.white(n), "bandpass", expo(n, 1500, 400), 1.5), decay(n, 0.01, 0.06))
    return mix(n, (fibres, 0, 1.0), (snap, 0.22, 1.0), (recoil, 0.22, 0.6))


def train():
    """A train rolling past behind the level, looped: a low rumble and the
    double clack of its wheels over rail joints, four per pass."""
    noise = Noise(161)
    n = samples(2.0)
    rumble = mul(biquad(noise.white(n), "lowpass", 160, 0.9), [0.8 + 0.2 * v for v in osc(3, n)])
    clacks = []
    for k in range(4):
        at = 0.1 + k * 0.5
        clacks.append((_thump(0.12, 220, 120, 0.02), at, 0.8))
        clacks.append((_burst(noise, 0.08, "bandpass", 1400, 0.0008, 0.012, 2.0), at, 0.5))
        clacks.append((_thump(0.12, 200, 110, 0.02), at + 0.12, 0.6))
    return mix(n, (rumble, 0, 1.2), *clacks)


def cars():
    """Traffic passing behind the level, looped: two engines humming at
    slowly drifting pitches over tyre hiss."""
    noise = Noise(171)
    n = samples(2.0)
    hiss = biquad(noise.white(n), "bandpass", 900, 0.6)
    hum1 = mul(osc([70 + 6 * v for v in osc(0.5, n)], n, "triangle"), [0.6 + 0.4 * v for v in osc(1.0, n)])
    hum2 = mul(osc([95 + 5 * v for v in osc(0.5, n, phase=0.5)], n, "triangle"),
               [0.6 - 0.4 * v for v in osc(1.0, n)])
    return mix(n, (hiss, 0, 0.35), (biquad(hum1, "lowpass", 400), 0, 0.8), (biquad(hum2, "lowpass", 400), 0, 0.7))


def filler():
    """A shop bar filling up: a rising, sparkling sweep."""
    n = samples(0.9)
    f = expo(n, 440, 1760)
    tone = mul(osc(f, n, "triangle"), curve(n, [(0, 0), (0.1, 0.6), (0.8, 1.0), (0.9, 0)]))
    sparkle = mul(osc([2 * v for v in f], n), [0.25 * (1 + v) for v in osc(14, n)])
    return mix(n, (tone, 0, 1.0), (gain(sparkle, 0.4), 0, 1.0))


# file name (below content/sounds) → the signal and what it is for
EFFECTS = {
    "sfx_web_cast": (web_cast, "the web shot: a whoosh as it flies and a thup where it sticks"),
    "sfx_web_stick": (web_stick, "the web sticking to a crate, an enemy or a wall on its own"),
    "sfx_enemy_death": (enemy_death, "an enemy struck down: thwack, crunch and cry"),
    "sfx_hero_hit": (hero_hit, "the hero taking a hit: punch and grunt"),
    "sfx_hero_death": (hero_death, "the hero's death: crushing blow and falling cry"),
    "sfx_cash_burst": (cash_burst, "cash bursting out where an enemy fell"),
    "sfx_cash_pick": (cash_pick, "a cash bundle picked up: a two-note chime"),
    "sfx_claim": (claim, "the level reward paid out: rising bells"),
    "sfx_needle_tick": (needle_tick, "the reward needle's tick"),
    "sfx_click": (click, "a button press"),
    "sfx_toggle": (toggle, "a settings toggle switched"),
    "sfx_crate_break": (crate_break, "a crate smashed"),
    "sfx_rock_break": (rock_break, "a rock group breaking"),
    "sfx_wall_break": (wall_break, "a breakable wall caving in"),
    "sfx_door": (door, "a door opening"),
    "sfx_weight": (weight, "a weight trap dropping"),
    "sfx_explosion": (explosion, "a barrel exploding"),
    "sfx_rope_tear": (rope_tear, "a rope tearing"),
    "sfx_filler": (filler, "the shop's unlock bar filling"),
    "sfx_train": (train, "a train passing behind the level (looped)"),
    "sfx_cars": (cars, "cars passing behind the level (looped)"),
}
