#!/usr/bin/env python3
"""Lists where each sound of content/sounds occurs in a recording of a game
session, by normalised cross-correlation: 1 is the file itself at full
strength, what the mix adds on top lowers it. A tool for checking by ear
without ears; it needs python3-numpy (not a build dependency).

Record a scripted session through SDL's disk audio driver, then look:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=session.raw \\
        tetherline sim --audio --start --input shots.json --until time:12 ...
    python3 scripts/find_sounds_in_recording.py session.raw

A .raw recording is read as the game's device format (44.1 kHz, stereo,
signed 16-bit); a .wav as what it says."""
import argparse
import glob
import os
import wave

import numpy as np

SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def read_wav(path):
    with wave.open(path, "rb") as w:
        rate, ch = w.getframerate(), w.getnchannels()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    return x.reshape(-1, ch).mean(axis=1), rate


def read_recording(path):
    if path.endswith(".wav"):
        return read_wav(path)
    x = np.fromfile(path, dtype="<i2").astype(np.float64) / 32768
    return x[: len(x) // 2 * 2].reshape(-1, 2).mean(axis=1), 44100


def resample(x, rate, to):
    if rate == to:
        return x
    t = np.arange(int(len(x) * to / rate)) * rate / to
    return np.interp(t, np.arange(len(x)), x)


def correlation(recording, sound):
    """Normalised cross-correlation of the sound at every offset."""
    n = len(recording) + len(sound)
    size = 1 << int(np.ceil(np.log2(n)))
    c = np.fft.irfft(np.fft.rfft(recording, size) * np.conj(np.fft.rfft(sound, size)), size)
    c = c[: len(recording) - len(sound) + 1]
    energy = np.sqrt(np.maximum(np.convolve(recording ** 2, np.ones(len(sound)), "valid"), 1e-12))
    return c / (energy * np.linalg.norm(sound) + 1e-12)


def peaks(values, rate, threshold, spacing):
    """Offsets (seconds) where the correlation tops the threshold, each the
    best within `spacing` seconds."""
    out = []
    order = np.argsort(values)[::-1]
    gap = int(spacing * rate)
    for i in order:
        if values[i] < threshold:
            break
        if all(abs(i - j) > gap for j, _ in out):
            out.append((i, values[i]))
    return sorted((i / rate, v) for i, v in out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("recording")
    parser.add_argument("--threshold", type=float, default=0.5, help="lowest correlation reported (default 0.5)")
    parser.add_argument("--music-seconds", type=float, default=3.0, help="how much of each music loop's start to look for")
    args = parser.parse_args()

    rate = 22050
    rec, rec_rate = read_recording(args.recording)
    rec = resample(rec, rec_rate, rate)
    print("recording: %.2f s" % (len(rec) / rate))
    files = sorted(glob.glob(os.path.join(SOUNDS, "*.wav"))) + sorted(glob.glob(os.path.join(SOUNDS, "music", "*.wav")))
    for path in files:
        sound, sound_rate = read_wav(path)
        sound = resample(sound, sound_rate, rate)
        if os.sep + "music" + os.sep in path:
            sound = sound[: int(args.music_seconds * rate)]
        if len(sound) >= len(rec):
            continue
        found = peaks(correlation(rec, sound), rate, args.threshold, max(0.3, len(sound) / rate))
        name = os.path.relpath(path, SOUNDS)
        if found:
            print("%-28s %s" % (name, "  ".join("%.2f s (%.2f)" % f for f in found)))
        else:
            print("%-28s -" % name)


if __name__ == "__main__":
    main()
