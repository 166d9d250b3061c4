#!/usr/bin/env python3
"""Synthesises the game's sounds into WAV files.

    python3 tools/make_sounds.py [SOUNDS_DIR]

Writes, under SOUNDS_DIR (default: the content/sounds/ folder next to tools/),
22050 Hz mono 16-bit WAV files:

    siren.wav               the ambulance's two-tone siren, a seamless loop
    open_lock.wav           a lock cut open: grinding, then the latch giving
    crash.wav               a car crash: a thump, breaking glass, rattling metal
    phone_ring.wav          the emergency call ringing, a seamless loop
    click.wav               a button click
    music_city_0..9.wav     city music loops: two bars each, major keys
    music_jungle_0..9.wav   jungle music loops: two bars each, pentatonic and minor
    music_stunt_0..14.wav   stunt music loops: two bars each, fast, with a driving lead
    car_engine.wav          a stunt car's engine idling at speed, a seamless loop

The names are those of the sound catalogue (content/assets/assets.yaml). Every
sound comes from the tables and one seeded generator, so the same script
writes the same bytes. Python 3 standard library only.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.8  # every file is normalised to this peak (about -2 dBFS)
TAU = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buffer, start, samples, wrap=False):
    """Adds samples into buffer from sample `start`; wrapping past the end
    makes a loop seamless (a note ringing over the end sounds at its start)."""
    n = len(buffer)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += s


def normalise(buffer, peak=PEAK):
    top = max(1e-9, max(abs(s) for s in buffer))
    return [s * peak / top for s in buffer]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


class Noise:
    """White noise from the script's generator, with a one-pole low-pass."""

    def __init__(self, rng):
        self.rng = rng

    def white(self, count):
        return [self.rng.uniform(-1.0, 1.0) for _ in range(count)]

    def low_pass(self, samples, cutoff_hz):
        a = math.exp(-TAU * cutoff_hz / RATE)
        out, y = [], 0.0
        for s in samples:
            y = (1.0 - a) * s + a * y
            out.append(y)
        return out


# ---------------------------------------------------------------------------
# Instruments: each returns the samples of one note (frequency, seconds).


def envelope(i, count, attack_s, decay_per_s):
    t = i / RATE
    attack = min(1.0, t / attack_s) if attack_s > 0 else 1.0
    release = min(1.0, (count - i) / (0.01 * RATE))  # 10 ms to zero: no click at the end
    return attack * math.exp(-decay_per_s * t) * release


def pluck(hz, seconds):
    """A plucked string: a few harmonics, the high ones dying first."""
    count = int(seconds * RATE)
    return [envelope(i, count, 0.004, 3.0) * sum(
        math.sin(TAU * hz * k * i / RATE) * math.exp(-1.5 * k * i / RATE) / k for k in (1, 2, 3, 4))
        for i in range(count)]


def marimba(hz, seconds):
    """A struck wooden bar: the fundamental and a quickly fading fourth harmonic."""
    count = int(seconds * RATE)
    return [envelope(i, count, 0.002, 6.0) * (math.sin(TAU * hz * i / RATE) +
                                               0.4 * math.exp(-25.0 * i / RATE) * math.sin(TAU * hz * 4.0 * i / RATE))
            for i in range(count)]


def square_lead(hz, seconds):
    """A soft square wave (odd harmonics) with a little vibrato."""
    count = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(count):
        phase += TAU * hz * (1.0 + 0.004 * math.sin(TAU * 5.5 * i / RATE)) / RATE
        out.append(envelope(i, count, 0.01, 1.2) * 0.6 *
                   (math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5))
    return out


def bell(hz, seconds):
    """A frequency-modulated bell."""
    count = int(seconds * RATE)
    return [envelope(i, count, 0.002, 2.5) * 0.7 *
            math.sin(TAU * hz * i / RATE + 2.0 * math.exp(-4.0 * i / RATE) * math.sin(TAU * hz * 3.5 * i / RATE))
            for i in range(count)]


def flute(hz, seconds):
    """A breathy sine with a slow attack."""
    count = int(seconds * RATE)
    return [envelope(i, count, 0.06, 0.8) * 0.7 *
            (math.sin(TAU * hz * i / RATE) + 0.15 * math.sin(TAU * 2 * hz * i / RATE)) for i in range(count)]


def drive_lead(hz, seconds):
    """A driven sawtooth: a few harmonics clipped softly, a rock lead."""
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        x = sum(math.sin(TAU * hz * k * i / RATE) / k for k in range(1, 7))
        out.append(envelope(i, count, 0.005, 1.6) * 0.55 * math.tanh(1.8 * x))
    return out


def bass(hz, seconds):
    """A round bass: a sine and its octave, decaying."""
    count = int(seconds * RATE)
    return [envelope(i, count, 0.005, 2.0) * (math.sin(TAU * hz * i / RATE) + 0.3 * math.sin(TAU * 2 * hz * i / RATE))
            for i in range(count)]


def kick(noise):
    count = int(0.25 * RATE)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += TAU * (45.0 + 110.0 * math.exp(-30.0 * t)) / RATE
        out.append(math.sin(phase) * math.exp(-12.0 * t))
    return out


def snare(noise):
    count = int(0.18 * RATE)
    hiss = noise.white(count)
    return [0.6 * math.exp(-18.0 * i / RATE) * (hiss[i] + 0.5 * math.sin(TAU * 190.0 * i / RATE)) for i in range(count)]


def hat(noise):
    count = int(0.05 * RATE)
    hiss = noise.white(count)
    return [0.25 * math.exp(-70.0 * i / RATE) * (hiss[i] - (hiss[i - 1] if i else 0.0)) for i in range(count)]


def shaker(noise):
    count = int(0.08 * RATE)
    hiss = noise.low_pass(noise.white(count), 6000.0)
    return [0.3 * math.sin(math.pi * i / count) ** 2 * hiss[i] for i in range(count)]


def tom(noise):
    count = int(0.3 * RATE)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += TAU * (95.0 + 40.0 * math.exp(-15.0 * t)) / RATE
        out.append(0.8 * math.sin(phase) * math.exp(-9.0 * t))
    return out


INSTRUMENTS = {"pluck": pluck, "marimba": marimba, "square": square_lead, "bell": bell, "flute": flute,
               "drive": drive_lead}
DRUMS = {"kick": kick, "snare": snare, "hat": hat, "shaker": shaker, "tom": tom}

# ---------------------------------------------------------------------------
# Music: two bars of 4/4 on a four-chord progression, a melody drawn from the
# scale by the generator, a bass on the chord roots and a drum pattern.

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
PENTATONIC_MINOR = [0, 3, 5, 7, 10]

# Drum patterns: per instrument, the sixteenth notes of one bar it plays on.
PATTERNS = {
    "four": {"kick": [0, 4, 8, 12], "snare": [4, 12], "hat": [2, 6, 10, 14]},
    "backbeat": {"kick": [0, 7, 8], "snare": [4, 12], "hat": list(range(0, 16, 2))},
    "drive": {"kick": [0, 3, 8, 11], "snare": [4, 12], "hat": list(range(16))},
    "tribal": {"tom": [0, 3, 6, 10, 12], "shaker": list(range(0, 16, 2)), "kick": [0, 8]},
    "canopy": {"tom": [0, 7, 10], "shaker": list(range(16)), "snare": [12]},
    "river": {"kick": [0, 10], "tom": [4, 6, 14], "shaker": list(range(1, 16, 2))},
    "rock": {"kick": [0, 6, 8, 10], "snare": [4, 12], "hat": list(range(0, 16, 2))},
    "break": {"kick": [0, 3, 10], "snare": [4, 9, 12], "hat": list(range(16)), "tom": [14]},
}

# name, root (MIDI note of the key), scale, tempo (beats per minute), chords
# (scale degrees, one per half bar), lead instrument, drum pattern, seed.
CITY_LOOPS = [
    ("music_city_0", 60, MAJOR, 120, [0, 4, 5, 3], "pluck", "four", 11),
    ("music_city_1", 62, MAJOR, 112, [0, 5, 3, 4], "square", "backbeat", 12),
    ("music_city_2", 65, MAJOR, 126, [0, 3, 4, 0], "bell", "drive", 13),
    ("music_city_3", 57, MINOR, 104, [0, 5, 2, 6], "pluck", "backbeat", 14),
    ("music_city_4", 67, MAJOR, 118, [0, 4, 5, 3], "square", "four", 15),
    ("music_city_5", 64, DORIAN, 100, [0, 3, 0, 4], "flute", "backbeat", 16),
    ("music_city_6", 63, MAJOR, 124, [5, 3, 0, 4], "bell", "drive", 17),
    ("music_city_7", 59, MINOR, 110, [0, 3, 4, 0], "square", "four", 18),
    ("music_city_8", 61, MAJOR, 116, [0, 1, 3, 4], "pluck", "drive", 19),
    ("music_city_9", 66, DORIAN, 108, [0, 6, 3, 4], "bell", "backbeat", 20),
]
JUNGLE_LOOPS = [
    ("music_jungle_0", 57, PENTATONIC_MINOR, 96, [0, 3, 2, 0], "marimba", "tribal", 31),
    ("music_jungle_1", 62, DORIAN, 104, [0, 3, 0, 4], "flute", "canopy", 32),
    ("music_jungle_2", 55, PENTATONIC_MINOR, 112, [0, 2, 3, 1], "marimba", "river", 33),
    ("music_jungle_3", 60, MINOR, 92, [0, 5, 3, 4], "flute", "tribal", 34),
    ("music_jungle_4", 64, PENTATONIC_MINOR, 100, [0, 1, 3, 2], "bell", "canopy", 35),
    ("music_jungle_5", 58, DORIAN, 108, [0, 4, 3, 0], "marimba", "river", 36),
    ("music_jungle_6", 53, PENTATONIC_MINOR, 98, [0, 3, 4, 3], "pluck", "tribal", 37),
    ("music_jungle_7", 61, MINOR, 116, [0, 6, 5, 4], "marimba", "canopy", 38),
    ("music_jungle_8", 56, PENTATONIC_MINOR, 90, [0, 2, 0, 3], "flute", "river", 39),
    ("music_jungle_9", 63, DORIAN, 102, [0, 3, 6, 4], "marimba", "tribal", 40),
]
STUNT_LOOPS = [
    ("music_stunt_0", 64, MINOR, 140, [0, 5, 3, 4], "drive", "rock", 51),
    ("music_stunt_1", 57, DORIAN, 132, [0, 3, 4, 0], "square", "break", 52),
    ("music_stunt_2", 62, MAJOR, 146, [0, 4, 5, 3], "drive", "drive", 53),
    ("music_stunt_3", 59, MINOR, 136, [0, 6, 5, 4], "bell", "rock", 54),
    ("music_stunt_4", 65, MAJOR, 150, [0, 3, 4, 4], "drive", "break", 55),
    ("music_stunt_5", 61, PENTATONIC_MINOR, 128, [0, 3, 2, 4], "square", "drive", 56),
    ("music_stunt_6", 55, MINOR, 144, [0, 5, 6, 4], "drive", "rock", 57),
    ("music_stunt_7", 63, DORIAN, 138, [0, 4, 3, 0], "pluck", "break", 58),
    ("music_stunt_8", 60, MAJOR, 152, [0, 5, 3, 4], "drive", "drive", 59),
    ("music_stunt_9", 58, MINOR, 134, [0, 3, 6, 4], "square", "rock", 60),
    ("music_stunt_10", 66, PENTATONIC_MINOR, 142, [0, 2, 3, 1], "drive", "break", 61),
    ("music_stunt_11", 56, DORIAN, 130, [0, 6, 3, 4], "bell", "drive", 62),
    ("music_stunt_12", 62, MINOR, 148, [0, 5, 2, 4], "drive", "rock", 63),
    ("music_stunt_13", 67, MAJOR, 136, [0, 4, 1, 5], "square", "break", 64),
    ("music_stunt_14", 53, MINOR, 156, [0, 3, 5, 4], "drive", "drive", 65),
]


def degree_note(root, scale, degree):
    octave, step = divmod(degree, len(scale))
    return root + 12 * octave + scale[step]


def melody(rng, chords, scale):
    """Eighth-note steps of two bars: (step, scale degree, length in eighths).
    Chord tones on the strong beats, stepwise motion between."""
    notes, step, degree = [], 0, chords[0]
    while step < 16:
        chord = chords[step // 4]
        if step % 4 == 0:
            degree = chord + rng.choice([0, 2, 4 if len(scale) > 5 else 3]) + len(scale)
        else:
            degree += rng.choice([-2, -1, -1, 1, 1, 2])
        length = rng.choice([1, 1, 2, 2, 3]) if step % 2 == 0 else 1
        length = min(length, 16 - step)
        if rng.random() > 0.15:  # a few rests
            notes.append((step, degree, length))
        step += length
    return notes


def music_loop(name, root, scale, tempo, chords, lead, pattern, seed):
    rng = random.Random(seed)
    noise = Noise(rng)
    beat_s = 60.0 / tempo
    eighth = int(round(beat_s / 2 * RATE))
    sixteenth = eighth // 2
    bar = 8 * eighth
    buffer = [0.0] * (2 * bar)
    voice = INSTRUMENTS[lead]

    def note(degree):
        return midi_hz(degree_note(root, scale, degree))

    for step, degree, length in melody(rng, chords, scale):
        add(buffer, step * eighth, [0.45 * s for s in voice(note(degree), length * beat_s / 2 + 0.25)], wrap=True)
    # Pad: the chord's root and fifth held, quietly, for each half bar.
    for k, chord in enumerate(chords):
        for offset in (0, 2 if len(scale) == 5 else 4):
            add(buffer, k * 4 * eighth, [0.12 * s for s in flute(note(chord + offset), 2 * beat_s)], wrap=True)
    # Bass: the root of each chord on its first beat and an octave jump on the third eighth.
    for k, chord in enumerate(chords):
        hz = midi_hz(degree_note(root - 24, scale, chord))
        add(buffer, k * 4 * eighth, [0.5 * s for s in bass(hz, 1.2 * beat_s)], wrap=True)
        add(buffer, (k * 4 + 3) * eighth, [0.3 * s for s in bass(2 * hz, 0.4 * beat_s)], wrap=True)
    for drum, steps in PATTERNS[pattern].items():
        for b in range(2):
            for s in steps:
                add(buffer, b * bar + s * sixteenth, DRUMS[drum](noise), wrap=True)
    return normalise(buffer)


# ---------------------------------------------------------------------------
# Effects


def siren():
    """Hi-lo two tones of half a second each, every tone a whole number of
    cycles so the loop is seamless; a few odd harmonics give it its horn."""
    out, tones = [], [(960.0, 0.5), (770.0, 0.5)]
    for _ in range(2):
        for hz, seconds in tones:
            count = int(round(seconds * RATE))
            for i in range(count):
                p = TAU * hz * i / RATE
                out.append(math.sin(p) + 0.3 * math.sin(3 * p) + 0.12 * math.sin(5 * p))
    return normalise(out, peak=0.6)  # a near-square tone: as loud as the others at a lower peak


def open_lock(rng):
    """A cutter grinding through metal, then the latch giving and the door's clunk."""
    noise = Noise(rng)
    out = silence(1.3)
    grind_n = int(0.8 * RATE)
    grind = noise.low_pass(noise.white(grind_n), 3000.0)
    def edges(i):  # 30 ms in, 50 ms out
        return min(1.0, i / (0.03 * RATE), (grind_n - i) / (0.05 * RATE))

    # Rasping noise pulsing at 31 Hz, and the blade's whine wavering round 1.8 kHz.
    grind = [edges(i) * (g * (0.6 + 0.4 * math.sin(TAU * 31.0 * i / RATE)) +
                         0.25 * math.sin(TAU * (1800.0 + 200.0 * math.sin(TAU * 3.0 * i / RATE)) * i / RATE))
             for i, g in enumerate(grind)]
    add(out, 0, grind)
    clunk_n = int(0.35 * RATE)
    thud = noise.low_pass(noise.white(clunk_n), 500.0)
    clunk = [math.exp(-20.0 * i / RATE) * (3.0 * thud[i] + math.sin(TAU * 140.0 * i / RATE)) +
             0.5 * math.exp(-60.0 * i / RATE) * math.sin(TAU * 2600.0 * i / RATE) for i in range(clunk_n)]
    add(out, int(0.88 * RATE), clunk)
    return normalise(out)


def crash(rng):
    """A low thump, a burst of broken glass and metal rattling down."""
    noise = Noise(rng)
    out = silence(1.6)
    n = len(out)
    thump = noise.low_pass(noise.white(int(0.5 * RATE)), 200.0)
    add(out, 0, [6.0 * math.exp(-8.0 * i / RATE) * s + math.exp(-10.0 * i / RATE) * math.sin(TAU * 60.0 * i / RATE)
                 for i, s in enumerate(thump)])
    burst = noise.white(n)
    add(out, 0, [0.6 * math.exp(-5.0 * i / RATE) * s for i, s in enumerate(burst)])
    # Glass: short bright rings at random times in the first half second.
    for _ in range(14):
        at = int(rng.uniform(0.0, 0.5) * RATE)
        hz = rng.uniform(2500.0, 6000.0)
        add(out, at, [0.3 * math.exp(-30.0 * i / RATE) * math.sin(TAU * hz * i / RATE)
                      for i in range(int(0.15 * RATE))])
    # Metal: lower, longer rings, fewer.
    for _ in range(5):
        at = int(rng.uniform(0.05, 0.9) * RATE)
        hz = rng.uniform(300.0, 900.0)
        add(out, at, [0.35 * math.exp(-6.0 * i / RATE) * math.sin(TAU * hz * i / RATE) *
                      math.sin(TAU * hz * 1.41 * i / RATE) for i in range(int(0.5 * RATE))])
    fade = int(0.05 * RATE)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return normalise(out)


def phone_ring():
    """The emergency call: two rings of 0.4 s (440 + 480 Hz, trilled at
    20 Hz) 0.2 s apart, then 1 s of quiet; 2 s, loops."""
    out = silence(2.0)
    for start in (0.0, 0.6):
        count = int(0.4 * RATE)
        ring = [(math.sin(TAU * 440.0 * i / RATE) + math.sin(TAU * 480.0 * i / RATE)) *
                (0.6 + 0.4 * math.sin(TAU * 20.0 * i / RATE)) * min(1.0, i / 100.0, (count - i) / 100.0)
                for i in range(count)]
        add(out, int(start * RATE), ring)
    return normalise(out)


def car_engine(rng):
    """An engine at a steady speed: the firing at 55 Hz with its harmonics,
    a slow throb and some low-passed rumble; one second of whole cycles, so
    the loop is seamless."""
    count = RATE
    noise = Noise(rng)
    rumble = noise.low_pass(noise.white(count), 300.0)
    out = []
    for i in range(count):
        t = i / RATE
        throb = 1.0 + 0.15 * math.sin(TAU * 5.0 * t)
        tone = sum(math.sin(TAU * 55.0 * k * t + k) / k ** 1.3 for k in range(1, 9))
        out.append(throb * (0.5 * math.tanh(1.5 * tone) + 0.6 * rumble[i]))
    # The rumble's ends meet smoothly: cross-fade its last 20 ms into its first.
    fade = int(0.02 * RATE)
    for i in range(fade):
        w = i / fade
        out[count - fade + i] = (1.0 - w) * out[count - fade + i] + w * out[i]
    return normalise(out, 0.6)


def click(rng):
    """A short tick: a filtered noise transient and a high blip, 50 ms."""
    noise = Noise(rng)
    count = int(0.05 * RATE)
    tick = noise.low_pass(noise.white(count), 4000.0)
    return normalise([math.exp(-120.0 * i / RATE) * (tick[i] + math.sin(TAU * 2000.0 * i / RATE))
                      for i in range(count)], peak=0.6)


# ---------------------------------------------------------------------------


def sounds():
    rng = random.Random(2027)
    yield "siren", siren()
    yield "open_lock", open_lock(rng)
    yield "crash", crash(rng)
    yield "phone_ring", phone_ring()
    yield "click", click(rng)
    for loop in CITY_LOOPS + JUNGLE_LOOPS:
        yield loop[0], music_loop(*loop)
    yield "car_engine", car_engine(random.Random(2031))
    for loop in STUNT_LOOPS:
        yield loop[0], music_loop(*loop)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(here), "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name, samples in sounds():
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        total += os.path.getsize(path)
        print("%-16s %5.2f s" % (name, len(samples) / RATE))
    print("%d bytes in %s" % (total, out_dir))


if __name__ == "__main__":
    main(sys.argv)
