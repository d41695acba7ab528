#!/usr/bin/env python3
"""Plays the campaign with the autoplay bot, one headless run per seed from a
fresh progress record (the bot buys start levels with what it earns, as a
player would), and prints per level how many tries the bot needed.

    python3 tools/levelgen/campaign_run.py [--seeds 1-5] [--levels 21]
        [--bin build/release/app/fletchway] [-- extra game arguments]

A try is one round_start; a level is won at its first try when its first
round ended in round_end. Extra arguments (after --) go to the game, e.g. a
bot setting. Exit status 0 when every level was won at its first try."""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def parse_range(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(s) for s in text.split(",")]


def play(binary, seed, levels, extra, max_tries=4, frames=400000):
    """{level: [outcomes]} for one seed ('W' won, 'L' lost)."""
    outcomes = {}
    with tempfile.TemporaryDirectory() as data:
        cmd = [binary, "--headless", "--autoplay", "--frames", str(frames), "--seed", str(seed),
               "--data-dir", data] + extra
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for line in proc.stderr:
            parts = line.split()
            if len(parts) == 3 and parts[0] in ("round_end", "round_fail"):
                level = int(parts[1])
                outcomes.setdefault(level, []).append("W" if parts[0] == "round_end" else "L")
                if (parts[0] == "round_end" and level >= levels) or len(outcomes[level]) >= max_tries:
                    break
        proc.kill()
        proc.wait()
    return outcomes


def main(argv):
    extra = []
    if "--" in argv:
        i = argv.index("--")
        argv, extra = argv[:i], argv[i + 1:]
    opts = {"--seeds": "1-5", "--levels": "21", "--bin": os.path.join(ROOT, "build", "release", "app", "fletchway")}
    for i in range(0, len(argv) - 1, 2):
        opts[argv[i]] = argv[i + 1]
    seeds = parse_range(opts["--seeds"])
    levels = int(opts["--levels"])
    table = {s: play(opts["--bin"], s, levels, extra) for s in seeds}
    print("level " + " ".join(f"seed{s:<3}" for s in seeds) + "  first-try wins")
    all_first = True
    for n in range(1, levels + 1):
        cells, wins = [], 0
        for s in seeds:
            o = table[s].get(n, [])
            cells.append(("".join(o) or "-").ljust(7))
            wins += o[:1] == ["W"]
        all_first &= wins == len(seeds)
        print(f"{n:>5} " + " ".join(cells) + f"  {wins}/{len(seeds)}")
    print("W: won, L: lost (then retried), -: not reached")
    return 0 if all_first else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
