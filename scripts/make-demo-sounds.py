#!/usr/bin/env python3
"""Writes the demo's small sound files (mono 16-bit WAV at 22050 Hz) into demo/sounds/.

Run from anywhere: python3 scripts/make-demo-sounds.py. Standard library only; the output is
the same on every run, so the committed files only change when this script does.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "sounds")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767))))
                               for s in samples))


def chime(seconds=0.8):
    # Two bell partials with a quick attack and an exponential decay.
    n = int(seconds * RATE)
    return [(0.5 * math.sin(2 * math.pi * 880 * i / RATE) +
             0.25 * math.sin(2 * math.pi * 1320 * i / RATE)) *
            min(1.0, i / 200) * math.exp(-4.0 * i / RATE) for i in range(n)]


def thud(seconds=0.3):
    # A falling low tone with a little noise: something heavy striking a wall.
    rng = random.Random(7)
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (90 - 120 * t) / RATE
        env = math.exp(-14.0 * t)
        out.append(env * (0.8 * math.sin(phase) + 0.15 * (rng.random() * 2 - 1)))
    return out


def hum(seconds=1.0):
    # A loopable mains hum: whole cycles of 60 Hz and its harmonics.
    n = int(seconds * RATE)
    return [0.2 * math.sin(2 * math.pi * 60 * i / RATE) +
            0.1 * math.sin(2 * math.pi * 120 * i / RATE) +
            0.05 * math.sin(2 * math.pi * 180 * i / RATE) for i in range(n)]


def step(seed, tone, brightness, seconds=0.18):
    # A footstep: a short burst of filtered noise over a damped knock. Brighter noise and a
    # higher knock for stone, duller and lower for wood; the seed makes each variant differ.
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, low, phase = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        low += brightness * ((rng.random() * 2 - 1) - low)
        phase += 2 * math.pi * tone * (1 - 0.6 * t / seconds) / RATE
        env = min(1.0, i / 40) * math.exp(-30.0 * t)
        out.append(env * (0.55 * low + 0.45 * math.sin(phase)))
    return out


def click(seconds=0.06):
    # The interface's press: a short bright tick with a quick fall in pitch, quiet enough to
    # repeat while a player steps through a menu.
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (2400 - 9000 * t) / RATE
        out.append(0.45 * math.sin(phase) * min(1.0, i / 30) * math.exp(-70.0 * t))
    return out


def creak(seconds=0.9):
    # A door on dry hinges: a wavering mid tone whose pitch slides down, with rasp.
    rng = random.Random(31)
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        freq = 320 - 140 * t / seconds + 25 * math.sin(2 * math.pi * 7 * t)
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, i / 600) * min(1.0, (n - i) / 1500)
        rasp = 0.5 + 0.5 * math.sin(2 * math.pi * 55 * t)
        out.append(env * 0.45 * (math.sin(phase) * rasp + 0.2 * (rng.random() * 2 - 1)))
    return out


def pickup(seconds=0.25):
    # Picking something up: two quick rising notes.
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        freq = 660 if t < seconds / 2 else 990
        env = math.exp(-10.0 * (t % (seconds / 2)))
        out.append(0.4 * env * math.sin(2 * math.pi * freq * t))
    return out


def horn(seconds=1.2):
    # A hunting horn: a low note with its overtones, swelling and dying away.
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.12) * math.exp(-1.5 * max(0.0, t - 0.5))
        f = 233 * (1 + 0.004 * math.sin(2 * math.pi * 5 * t))
        out.append(env * 0.35 * sum(math.sin(2 * math.pi * f * k * t) / k for k in (1, 2, 3, 4)))
    return out


def growl(seconds=0.8):
    # A hound's growl: rough low noise, pulsing.
    rng = random.Random(41)
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.05 * ((rng.random() * 2 - 1) - low)
        pulse = 0.6 + 0.4 * math.sin(2 * math.pi * 18 * t)
        env = min(1.0, t / 0.05) * min(1.0, (seconds - t) / 0.2)
        out.append(env * pulse * (3.0 * low + 0.3 * math.sin(2 * math.pi * 70 * t)))
    return out


def bark(seconds=0.7):
    # A hound's bark for a loud scare: two sharp, rough yelps, falling in pitch, near full level.
    rng = random.Random(43)
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        local = t if t < 0.3 else t - 0.3  # the second yelp starts at 0.3 s
        freq = 420 - 500 * local
        phase += 2 * math.pi * max(120.0, freq) / RATE
        env = min(1.0, local / 0.01) * math.exp(-9.0 * local)
        rough = 0.7 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.2 * (rng.random() * 2 - 1)
        out.append(env * rough)
    return out


def clunk(seconds=0.35, seed=51, tone=150):
    # A lever thrown, a lock turning: a knock with a metallic ring.
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-18.0 * t)
        ring = 0.25 * math.exp(-6.0 * t) * math.sin(2 * math.pi * tone * 7.1 * t)
        out.append(env * (0.6 * math.sin(2 * math.pi * tone * t) + 0.3 * (rng.random() * 2 - 1)) + ring)
    return out


if __name__ == "__main__":
    write("click.wav", click())
    write("chime.wav", chime())
    write("thud.wav", thud())
    write("hum.wav", hum())
    write("step-stone-1.wav", step(11, 220, 0.6))
    write("step-stone-2.wav", step(12, 240, 0.6))
    write("step-wood-1.wav", step(21, 120, 0.15))
    write("step-wood-2.wav", step(22, 110, 0.15))
    write("door-creak.wav", creak())
    write("pickup.wav", pickup())
    write("horn.wav", horn())
    write("growl.wav", growl())
    write("bark.wav", bark())
    write("lever.wav", clunk())
    write("unlock.wav", clunk(0.25, 52, 420))
