#!/usr/bin/env python3
"""Renders every sound and piece of music through the game (`fletchway --render-sounds`) and measures each.

    scripts/sounds.py [--out DIR] [--no-spectrograms] [--game PATH]
    scripts/sounds.py --mix RUN.wav [--labels RUN.txt]

The second form measures a recorded run (`fletchway --headless --autoplay --audio-wav RUN.wav
--audio-labels RUN.txt`): its integrated loudness (LUFS, gated as broadcast meters do), its loudest
400 ms, the share of 50 ms stretches whose peak is at the mixer's limiter (0.9 of full scale and up),
and, with the labels, how far each clip rises above the music bed (the median loudness of 400 ms
stretches with no sound starting in them or in the second before), over its loudest 200 ms.

For each WAV under DIR/Sounds and DIR/Music (default out/sounds) it prints: length, peak (dBFS), loudness
(K-weighted, the loudest 100 ms, in LU below full scale: the way ears rank them), the same as the game
plays it (with the sound bank's or the cue's volume; the music with its bank volume), the first and last
samples (a click shows as a large one) and the centre of its spectrum. With sox installed it also draws
DIR/<folder>/NAME.png spectrograms. Standard library only."""

import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# the cues' volumes, fixed by the screens' contract (game/core/AudioManager.cpp)
CUE_VOLUMES = {"Tap": 2.0, "GameOver": 2.0, "Firework1": 1.5, "Firework2": 1.5, "Firework3": 1.5, "LevelPassed": 1.2}


def read(path):
    with wave.open(path, "rb") as w:
        rate, channels, n = w.getframerate(), w.getnchannels(), w.getnframes()
        data = struct.unpack("<%dh" % (n * channels), w.readframes(n))
    mono = [data[i] / 32768.0 for i in range(0, len(data), channels)]
    return rate, mono


def biquad(x, b, a):
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        o = b[0] * v + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y.append(o)
    return y


def k_weight(x, rate):
    # the two stages of the broadcast loudness meter, worked out for this rate
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh, vb = 10 ** (gain / 20), (10 ** (gain / 20)) ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high = ([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return biquad(biquad(x, *shelf), *high)


def loudest(x, rate, window=0.1):
    """Loudest window's mean square, in dB (-0.691 as the meter adds)."""
    w = max(1, int(window * rate))
    sq = [v * v for v in x]
    best, run = 0.0, sum(sq[:w])
    best = run
    for i in range(w, len(sq)):
        run += sq[i] - sq[i - w]
        best = max(best, run)
    ms = best / min(w, len(sq))
    return -0.691 + 10 * math.log10(ms) if ms > 0 else -120.0


def centroid(x, rate):
    """Centre of the spectrum (Hz) from zero crossings of the loudest part: a rough brightness."""
    crossings = sum(1 for i in range(1, len(x)) if (x[i - 1] < 0) != (x[i] < 0))
    return crossings / 2 / (len(x) / rate) if x else 0.0


def db(v):
    return 20 * math.log10(v) if v > 0 else -120.0


def bank_volumes():
    bank = json.load(open(os.path.join(ROOT, "assets/Data/Audio/SoundBank.json")))
    vol = {}
    for s in bank.get("sounds", []):
        name = s["sound"].split("/")[-1]
        vol.setdefault(name, []).append((s["event"], s.get("volume", 1.0)))
    for m in bank.get("music", []):
        name = m["music"].split("/")[-1]
        vol.setdefault(name, []).append((m["event"], m.get("volume", 0.5)))
    return vol


def read_stereo(path):
    with wave.open(path, "rb") as w:
        rate, channels, n = w.getframerate(), w.getnchannels(), w.getnframes()
        data = struct.unpack("<%dh" % (n * channels), w.readframes(n))
    return rate, [[data[i] / 32768.0 for i in range(c, len(data), channels)] for c in range(channels)]


def measure_mix(path, labels):
    rate, chans = read_stereo(path)
    n = len(chans[0])
    weighted = [k_weight(c, rate) for c in chans]
    sums = [0.0]
    for i in range(n):
        sums.append(sums[-1] + sum(c[i] * c[i] for c in weighted))

    def loud(a, b):
        a, b = max(0, int(a * rate)), min(n, int(b * rate))
        ms = (sums[b] - sums[a]) / (b - a) if b > a else 0.0
        return -0.691 + 10 * math.log10(ms) if ms > 0 else -120.0

    blocks = [loud(t / 10, t / 10 + 0.4) for t in range(0, int((n / rate - 0.4) * 10))]
    gated = [b for b in blocks if b > -70]
    power = lambda bs: -0.691 + 10 * math.log10(sum(10 ** ((b + 0.691) / 10) for b in bs) / len(bs))
    relative = power(gated) - 10
    step = rate // 20
    limited = sum(1 for s in range(0, n, step) if max(abs(v) for c in chans for v in c[s:s + step]) >= 0.9)
    print("%s: %.1f s, integrated %.1f LUFS, loudest 400 ms %.1f LUFS, at the limiter %.1f %% of 50 ms stretches" % (
        path, n / rate, power([b for b in gated if b > relative]), max(blocks), 100.0 * limited / ((n + step - 1) // step)))
    if not labels:
        return
    events = []
    for line in open(labels):
        start, end, name = line.rstrip("\n").split("\t")
        if not name.startswith(("music: ", "not played: ")):
            events.append((float(start), float(end), name.split(" (")[0]))
    starts = [e[0] for e in events]
    bed = [loud(t, t + 0.4) for t in [0.5 + 0.4 * k for k in range(int((n / rate - 1) / 0.4))]
           if not any(t - 1.0 < s < t + 0.4 for s in starts)]
    bed_level = sorted(bed)[len(bed) // 2] if bed else -120.0
    print("music bed %.1f LUFS (%d stretches); each clip above it, dB:" % (bed_level, len(bed)))
    rises = {}
    for start, end, name in events:
        span = max(end - start, 0.05)
        width = min(span, 0.2)
        rises.setdefault(name, []).append(
            max(loud(start + o * 0.02, start + o * 0.02 + width) for o in range(int((span - width) / 0.02) + 1)) - bed_level)
    print("  %-26s %5s %7s %7s %7s" % ("clip", "plays", "median", "least", "most"))
    for name, r in sorted(rises.items(), key=lambda x: -sorted(x[1])[len(x[1]) // 2]):
        r.sort()
        print("  %-26s %5d %7.1f %7.1f %7.1f" % (name, len(r), r[len(r) // 2], r[0], r[-1]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "out/sounds"))
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/app/fletchway"))
    ap.add_argument("--no-spectrograms", action="store_true")
    ap.add_argument("--mix", metavar="RUN.wav", help="measure a recorded run instead")
    ap.add_argument("--labels", metavar="RUN.txt", help="with --mix: the run's --audio-labels file")
    args = ap.parse_args()
    if args.mix:
        measure_mix(args.mix, args.labels)
        return
    if not os.access(args.game, os.X_OK):
        sys.exit("no game program at %s: build it first (scripts/build.sh release)" % args.game)
    r = subprocess.run([args.game, "--render-sounds", args.out], stdout=subprocess.DEVNULL)
    if r.returncode != 0:
        sys.exit("fletchway --render-sounds failed (%d)" % r.returncode)
    sox = shutil.which("sox") and not args.no_spectrograms
    vols = bank_volumes()
    print("%-22s %7s %7s %7s %8s %8s %8s %7s  %s" % ("sound", "seconds", "peak", "loud", "played", "first", "last",
                                                      "Hz", "events (volume)"))
    for folder in ("Sounds", "Music"):
        d = os.path.join(args.out, folder)
        for f in sorted(os.listdir(d)):
            if not f.endswith(".wav"):
                continue
            name = f[:-4]
            path = os.path.join(d, f)
            rate, x = read(path)
            peak = max(abs(v) for v in x)
            loud = loudest(k_weight(x, rate), rate, 0.4 if folder == "Music" else 0.1)
            uses = vols.get(name, [])
            volume = CUE_VOLUMES.get(name) or (max(v for _, v in uses) if uses else 1.0)
            played = loud + db(volume)
            events = ", ".join("%s (%g)" % u for u in uses) or ("cue (%g)" % volume if name in CUE_VOLUMES else "-")
            print("%-22s %7.3f %7.1f %7.1f %8.1f %8.4f %8.4f %7.0f  %s" % (
                folder[0] + "/" + name, len(x) / rate, db(peak), loud, played, abs(x[0]), abs(x[-1]),
                centroid(x, rate), events))
            if sox:
                subprocess.run(["sox", path, "-n", "spectrogram", "-x", "600", "-y", "257", "-z", "90",
                                "-t", folder + "/" + name, "-o", path[:-4] + ".png"], check=False)


if __name__ == "__main__":
    main()
