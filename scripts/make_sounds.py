#!/usr/bin/env python3
"""Writes every sound in content/sounds: effects synthesised here, the
announcer's voice lines (espeak-ng shaped with sox) and the music (note data
rendered with fluidsynth and a General MIDI sound font). The tools are needed
only to regenerate the files, never to build or test the game:

    apt-get install -y sox espeak-ng fluidsynth fluid-soundfont-gm
    python3 scripts/make_sounds.py [--only NAME...]

The same tools give the same files. All files are mono 16-bit WAV at
22.05 kHz. Each group is matched to one loudness (see LOUDNESS); effects and
voice lines start and end at silence, music loops without a seam."""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sound_gen import dsp, effects, music, voices  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# group → (target loudness in dB below full scale, peak ceiling). Effects and
# voices are measured over their loudest 100 ms, music over the whole loop.
LOUDNESS = {"effects": (-16.0, -1.0), "voice": (-13.0, -1.0), "music": (-19.0, -3.0)}


def finish_effect(x):
    x = dsp.biquad(x, "highpass", 30)  # no DC or sub-bass rumble
    x = dsp.fade_edges(x, 0.004, 0.02)
    target, ceiling = LOUDNESS["effects"]
    return dsp.fade_edges(dsp.level(x, target, ceiling), 0.004, 0.02)


def finish_voice(x):
    x = dsp.fade_edges(dsp.biquad(x, "highpass", 60), 0.01, 0.06)
    target, ceiling = LOUDNESS["voice"]
    return dsp.fade_edges(dsp.level(x, target, ceiling), 0.01, 0.06)


def finish_music(x):
    target, ceiling = LOUDNESS["music"]
    return dsp.level(x, target, ceiling, measure=dsp.rms_db)


def report(path, x):
    print("%-36s %6.2f s  loudness %6.1f dB  rms %6.1f dB  peak %5.1f dB" % (
        os.path.relpath(path, ROOT), len(x) / dsp.RATE, dsp.loudness_db(x), dsp.rms_db(x), dsp.peak_db(x)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", help="file names (without .wav) to make; default: all")
    args = parser.parse_args()
    wanted = set(args.only or [])

    def want(name):
        return not wanted or name in wanted

    os.makedirs(os.path.join(ROOT, "music"), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (make, _) in effects.EFFECTS.items():
            if want(name):
                path = os.path.join(ROOT, name + ".wav")
                x = finish_effect(make())
                dsp.write_wav(path, x)
                report(path, x)
        for name, text in voices.LINES.items():
            if want(name):
                path = os.path.join(ROOT, name + ".wav")
                x = finish_voice(voices.speak(text, tmp))
                dsp.write_wav(path, x)
                report(path, x)
        for name, (compose, _) in music.SONGS.items():
            if want(name):
                path = os.path.join(ROOT, "music", name + ".wav")
                x = finish_music(music.render(compose(), SOUNDFONT, tmp))
                dsp.write_wav(path, x)
                report(path, x)


if __name__ == "__main__":
    main()
