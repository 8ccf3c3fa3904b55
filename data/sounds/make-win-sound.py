#!/usr/bin/env python3
"""Synthesise the game's win sound: a short, cheerful rising fanfare.

Four quick notes of a C major arpeggio (C5 E5 G5 C6), the last one held
with a gentle vibrato.  Each note has a soft attack and a smooth decay,
the whole sound starts and ends at silence (no clicks), and the peak is
normalised to -3 dBFS.  Output: 16-bit PCM mono WAV, 22050 Hz, about 0.95 s.

Usage: python3 make-win-sound.py    (Python 3, standard library only)
"""

import math
import os
import struct
import wave

RATE = 22050
PEAK_DBFS = -3.0
LENGTH = 0.95                     # seconds

# (start time s, frequency Hz, length s, loudness)
NOTES = [
    (0.000, 523.25, 0.16, 0.80),  # C5
    (0.095, 659.26, 0.16, 0.85),  # E5
    (0.190, 783.99, 0.16, 0.90),  # G5
    (0.285, 1046.50, 0.62, 1.00),  # C6, held
]

# a bright, slightly brassy tone: harmonic number -> relative strength
HARMONICS = {1: 1.0, 2: 0.45, 3: 0.22, 4: 0.10, 5: 0.05}

ATTACK = 0.012                    # seconds, raised-cosine fade-in
RELEASE = 0.060                   # seconds, raised-cosine fade-out at note end
FADE = 0.010                      # seconds, fade of the whole sound's edges


def note_sample(t, freq, length, loud, held):
    """Value of one note at time t after its start (0 outside the note)."""
    if t < 0.0 or t >= length:
        return 0.0
    if t < ATTACK:
        env = 0.5 - 0.5 * math.cos(math.pi * t / ATTACK)
    else:
        env = 1.0
    env *= math.exp(-t * (2.2 if held else 4.0))       # natural decay
    left = length - t
    if left < RELEASE:
        env *= 0.5 - 0.5 * math.cos(math.pi * left / RELEASE)
    if held:                                           # vibrato grows in
        depth = 0.004 * min(1.0, t / 0.25)
        phase = 2 * math.pi * freq * t \
            - depth * freq / 5.5 * math.cos(2 * math.pi * 5.5 * t)
    else:
        phase = 2 * math.pi * freq * t
    # upper harmonics fade faster than the fundamental: the tone mellows
    value = 0.0
    for k, a in HARMONICS.items():
        value += a * math.exp(-t * 3.0 * (k - 1)) * math.sin(k * phase)
    return loud * env * value


def synthesise():
    n = int(RATE * LENGTH)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, (start, freq, length, loud) in enumerate(NOTES):
            v += note_sample(t - start, freq, length, loud, k == len(NOTES) - 1)
        # fade the very edges so the file starts and ends at zero
        edge = min(t, LENGTH - t)
        if edge < FADE:
            v *= 0.5 - 0.5 * math.cos(math.pi * max(edge, 0.0) / FADE)
        out.append(v)
    peak = max(abs(v) for v in out)
    scale = 32767 * 10 ** (PEAK_DBFS / 20) / peak
    return [int(round(v * scale)) for v in out]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, os.pardir, "drive_c", "Program Files",
                          "Plus!", "THEMES")
    path = os.path.normpath(os.path.join(folder, "Бейсбол - восклицание.wav"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    samples = synthesise()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))
    print("wrote %s (%d samples)" % (os.path.relpath(path, here), len(samples)))


if __name__ == "__main__":
    main()
