"""The game's music: three loops written here as note data, saved as
Standard MIDI files and rendered with fluidsynth and a General MIDI sound
font. Each loop is rendered three times over; the middle pass, which starts
with the ringing of the pass before it, is kept, and its last moments are
crossfaded into what leads into its first sample, so it loops seamlessly."""
import math
import os
import struct
import subprocess

from .dsp import RATE, read_wav

TICKS = 480  # per quarter note
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'A4' → 69, 'F#3' → 54, 'Bb2' → 46."""
    n = NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n


class Song:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.bpm, self.beats = bpm, bars * beats_per_bar
        self.notes = []  # (beat, length, channel, pitch, velocity)
        self.setup = []  # (channel, program, volume, pan, reverb)

    def instrument(self, channel, program, volume=100, pan=64, reverb=40):
        self.setup.append((channel, program, volume, pan, reverb))

    def note(self, channel, beat, length, name, velocity=90):
        self.notes.append((beat, length, channel, pitch(name) if isinstance(name, str) else name, velocity))

    def line(self, channel, beat, text, velocity=90, legato=0.9):
        """Notes as 'E5:1 G5:0.5 -:0.5 C4+E4+G4:2' (name or chord : beats,
        '-' a rest); returns the beat after the last."""
        for token in text.split():
            names, length = token.split(":")
            length = float(length)
            if names != "-":
                for name in names.split("+"):
                    self.note(channel, beat, length * legato, name, velocity)
            beat += length
        return beat

    def drums(self, beat, bars, grid, step=0.25):
        """A drum grid per GM drum note: 'X' accent, 'x' hit, 'o' ghost, '.' none."""
        for note, pattern in grid.items():
            pattern = pattern.replace(" ", "")
            per_bar = len(pattern)
            for bar in range(bars):
                for k, c in enumerate(pattern):
                    if c in "Xxo":
                        v = {"X": 118, "x": 96, "o": 60}[c]
                        self.note(9, beat + (bar * per_bar + k) * step, step * 0.9, int(note), v)

    def seconds(self):
        return self.beats * 60.0 / self.bpm

    def midi(self, repeats, tail_beats=8):
        """A format-1 Standard MIDI file of the loop played `repeats` times."""
        def vlq(v):
            out = [v & 0x7F]
            v >>= 7
            while v:
                out.append(0x80 | (v & 0x7F))
                v >>= 7
            return bytes(reversed(out))

        def track(events):
            events.sort(key=lambda e: (e[0], e[1]))
            data, now = b"", 0
            for tick, _, msg in events:
                data += vlq(tick - now) + msg
                now = tick
            data += vlq(0) + b"\xff\x2f\x00"
            return b"MTrk" + struct.pack(">I", len(data)) + data

        tempo = round(60_000_000 / self.bpm)
        end = round((self.beats * repeats + tail_beats) * TICKS)
        tracks = [track([(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")), (end, 1, b"\xff\x01\x00")])]
        for channel, program, volume, pan, reverb in self.setup:
            ev = [(0, 0, bytes([0xC0 | channel, program])),
                  (0, 0, bytes([0xB0 | channel, 7, volume])),
                  (0, 0, bytes([0xB0 | channel, 10, pan])),
                  (0, 0, bytes([0xB0 | channel, 91, reverb])),
                  (0, 0, bytes([0xB0 | channel, 93, 0]))]
            for r in range(repeats):
                for beat, length, ch, p, v in self.notes:
                    if ch != channel:
                        continue
                    on = round((beat + r * self.beats) * TICKS)
                    off = max(on + 1, round((beat + length + r * self.beats) * TICKS))
                    ev.append((on, 2, bytes([0x90 | ch, p, v])))
                    ev.append((off, 1, bytes([0x80 | ch, p, 0])))
            tracks.append(track(ev))
        header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
        return header + b"".join(tracks)


def render(song, soundfont, tmp_dir, crossfade=0.08):
    """The song as a seamless mono loop at RATE."""
    mid, wav = os.path.join(tmp_dir, "song.mid"), os.path.join(tmp_dir, "song.wav")
    with open(mid, "wb") as f:
        f.write(song.midi(3))
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-C", "0", "-R", "1", "-g", "0.6", "-r", str(RATE),
                    "-F", wav, soundfont, mid], check=True, stdout=subprocess.DEVNULL)
    audio, rate = read_wav(wav)
    assert rate == RATE, wav
    length = round(song.seconds() * RATE)
    loop = audio[length:2 * length]
    # Blend the loop's end into the end of the first pass, which flows into
    # the loop's first sample: the wrap is then continuous.
    f = round(crossfade * RATE)
    for j in range(f):
        w = 0.5 - 0.5 * math.cos(math.pi * j / f)
        loop[length - f + j] = (1 - w) * loop[length - f + j] + w * audio[length - f + j]
    return loop


def jungle():
    """Marimba, pan flute and hand drums in A minor."""
    s = Song(bpm=108, bars=8)
    s.instrument(0, 12, 92, 48, 50)    # marimba
    s.instrument(1, 75, 88, 80, 70)    # pan flute
    s.instrument(2, 32, 100, 64, 20)   # acoustic bass
    s.instrument(3, 89, 46, 64, 80)    # warm pad
    s.instrument(9, 0, 100, 64, 35)
    chords = [("A", "m"), ("G", ""), ("F", ""), ("G", ""), ("A", "m"), ("E", "m"), ("F", ""), ("E", "")]
    thirds = {"m": 3, "": 4}
    for bar, (root, kind) in enumerate(chords):
        r = pitch(root + "3")
        tones = [r, r + thirds[kind], r + 7, r + 12]
        for k, p in enumerate([0, 1, 2, 3, 2, 1, 2, 3]):
            s.note(0, bar * 4 + k * 0.5, 0.45, tones[p] + 12, 84 if k % 2 == 0 else 66)
        s.note(3, bar * 4, 3.9, r + 12, 60)
        s.note(3, bar * 4, 3.9, r + 12 + thirds[kind], 55)
        s.note(2, bar * 4, 1.4, r - 12, 100)
        s.note(2, bar * 4 + 1.5, 0.45, r - 5, 80)
        s.note(2, bar * 4 + 2.5, 1.2, r - 12, 90)
    s.line(1, 0, "E5:1.5 D5:0.5 C5:1 A4:1 B4:1.5 D5:0.5 G4:2 "
                 "A4:1 C5:1 F5:1.5 E5:0.5 D5:3 -:1 "
                 "E5:1.5 G5:0.5 A5:1 G5:1 E5:1.5 D5:0.5 B4:2 "
                 "C5:1 A4:1 D5:1 C5:1 B4:2 G#4:2", velocity=86)
    s.drums(0, 8, {
        "64": "X..x ..x. X..x .x..",   # low conga
        "63": "..o. x..o ..o. x..x",   # open high conga
        "62": ".x.. ...x .x.. ....",   # muted high conga
        "70": "xoxo xoxo xoxo xoxo",   # maracas
        "41": "x... .... x... ....",   # low floor tom
    })
    return s


def city_railroad():
    """A driving beat with synth bass, brass stabs and a square lead in E minor."""
    s = Song(bpm=128, bars=8)
    s.instrument(0, 38, 104, 64, 15)   # synth bass
    s.instrument(1, 80, 78, 72, 45)    # square lead
    s.instrument(2, 61, 80, 52, 40)    # brass section
    s.instrument(3, 48, 52, 64, 70)    # strings
    s.instrument(9, 0, 104, 64, 25)
    roots = ["E2", "C2", "D2", "B1", "E2", "C2", "D2", "B1"]
    chords = [("E4", "G4", "B4"), ("C4", "E4", "G4"), ("D4", "F#4", "A4"), ("B3", "D#4", "F#4")] * 2
    for bar, root in enumerate(roots):
        r = pitch(root)
        for k in range(8):
            s.note(0, bar * 4 + k * 0.5, 0.4, r + (12 if k in (3, 7) else 0), 108 if k % 2 == 0 else 86)
        for beat in (0, 1.5, 3):
            for name in chords[bar]:
                s.note(2, bar * 4 + beat, 0.35, name, 92 if beat == 0 else 78)
        for name in chords[bar]:
            s.note(3, bar * 4, 3.9, pitch(name) - 12, 58)
    s.line(1, 16, "B4:0.5 E5:0.5 G5:1 F#5:0.5 E5:0.5 D5:1 "
                  "E5:0.5 C5:0.5 G4:1 C5:1 -:1 "
                  "D5:0.5 F#5:0.5 A5:1 G5:0.5 F#5:0.5 E5:1 "
                  "D#5:1.5 F#5:0.5 B5:2", velocity=84)
    s.drums(0, 8, {
        "36": "x... ..x. x... ....",   # kick
        "38": ".... x... .... x..o",   # snare
        "42": "x.x. x.x. x.x. x.x.",   # closed hi-hat
        "46": ".... .... .... ..x.",   # open hi-hat
    })
    s.note(9, 0, 1, 49, 100)  # crash at the top of the loop
    return s


def result():
    """A calm vibraphone tune over a soft pad in C major, for the level's end."""
    s = Song(bpm=92, bars=4)
    s.instrument(0, 11, 96, 60, 70)    # vibraphone
    s.instrument(1, 88, 54, 64, 90)    # new-age pad
    s.instrument(2, 33, 88, 64, 25)    # fingered bass
    s.instrument(9, 0, 70, 64, 40)
    progression = [("C3", "C4+E4+G4"), ("A2", "A3+C4+E4"), ("F2", "F3+A3+C4"), ("G2", "G3+B3+D4")]
    for bar, (bass, chord) in enumerate(progression):
        s.line(1, bar * 4, chord + ":4", velocity=60, legato=0.97)
        s.line(2, bar * 4, "%s:1.5 %s:0.5 %s:2" % (bass, bass, bass), velocity=84)
    s.line(0, 0, "E5:1 G5:1 C6:1.5 B5:0.5 A5:1 E5:1 C5:2 "
                 "F5:1 A5:1 C6:1 A5:1 G5:1.5 F5:0.5 D5:2", velocity=80)
    s.drums(0, 4, {
        "70": ".x.x .x.x .x.x .x.x",   # shaker
        "36": "x... .... x... ....",   # soft kick
    })
    return s


# file name (below content/sounds/music) → the song and what it is for
SONGS = {
    "jungle": (jungle, "jungle levels"),
    "city_railroad": (city_railroad, "city and railroad levels, and the menu"),
    "result": (result, "the level-end screens, won or lost"),
}
