"""The announcer's voice lines: espeak-ng speaks each text, sox makes it an
arena announcer (lower pitch, grit, squeezed dynamics, a big room)."""
import os
import subprocess

from .dsp import RATE, read_wav

# file name (below content/sounds) → the words
LINES = {
    "voice_double_kill": "Double kill!",
    "voice_triple_kill": "Triple kill!",
    "voice_rampage": "Rampage!",
    "voice_unstoppable": "Unstoppable!",
}

ESPEAK = ["espeak-ng", "-v", "en-us+m3", "-s", "125", "-p", "30", "-a", "180", "-g", "1"]
SHAPE = [
    # cut espeak's own silence at both ends
    "silence", "1", "0.005", "-50d", "reverse", "silence", "1", "0.005", "-50d", "reverse",
    "gain", "-n", "-10", "highpass", "90", "pitch", "-320", "tempo", "-s", "0.9",
    "overdrive", "6", "12",
    "compand", "0.005,0.15", "6:-60,-60,-30,-14,-12,-8,0,-5", "-2",
    "equalizer", "180", "1.2q", "3", "equalizer", "2800", "1.0q", "4",
    "gain", "-n", "-8", "pad", "0", "0.45", "reverb", "30", "40", "70", "100", "12",
    "rate", "-v", str(RATE), "channels", "1",
]


def speak(text, tmp_dir):
    """The shaped voice line as a mono float signal at RATE."""
    raw = os.path.join(tmp_dir, "espeak.wav")
    shaped = os.path.join(tmp_dir, "shaped.wav")
    subprocess.run(ESPEAK + ["-w", raw, text], check=True)
    subprocess.run(["sox", "-R", "-D", raw, "-b", "16", shaped] + SHAPE, check=True)
    signal, rate = read_wav(shaped)
    assert rate == RATE, shaped
    return signal
