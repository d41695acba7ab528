#!/usr/bin/env python3
"""Plays the campaign with the autoplay bot and writes the balance report.

Each job plays levels FIRST..LAST in order, as a player would, with one bot
setting and one seed: `fletchway --headless --autoplay --report` on a data
directory of its own, buying start levels with the money it wins. A level the
bot loses GIVE_UP times in a row counts as lost and the job moves on to the
next (the progress record is set to it); a level without its template counts
as missing. Jobs run in parallel processes; the report (docs/balance.md with
SVG charts) is written from the round lines they print."""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svg  # noqa: E402

ROUND = re.compile(r"^round (.*)$")
FRAME_TIME = 1.0 / 60.0


def parse_range(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def parse_round(line):
    m = ROUND.match(line.strip())
    if not m:
        return None
    out = {}
    for part in m.group(1).split():
        key, _, value = part.partition("=")
        out[key] = value if key == "result" else float(value)
    return out


class Progress:
    """Levels done of the total, and the time left, on one line of stderr."""

    def __init__(self, total):
        self.total, self.done, self.start = total, 0, time.monotonic()
        self.lock = threading.Lock()

    def step(self):
        with self.lock:
            self.done += 1
            elapsed = time.monotonic() - self.start
            left = elapsed / self.done * (self.total - self.done)
            sys.stderr.write(f"\rbalance: {self.done}/{self.total} levels done, about {left:.0f} s left   ")
            sys.stderr.flush()


def write_level(data_dir, level):
    """Sets the stored level of the job's progress record (made when missing)."""
    path = os.path.join(data_dir, "data", "USER_DATA.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    record = {}
    try:
        with open(path) as f:
            record = json.load(f)
    except (OSError, ValueError):
        record = {}
    record["level"] = level
    with open(path, "w") as f:
        json.dump(record, f, separators=(",", ":"))


def play_campaign(args, bot, skill, seed, levels, present, progress):
    """One job: the levels in order with one bot and one seed; a dict per level."""
    results = {lv: {"missing": lv not in present, "rounds": []} for lv in levels}
    game_seconds = wall_seconds = cpu_seconds = 0.0
    frames = 0

    def finish(lv, won):
        results[lv]["won"] = won
        progress.step()

    with tempfile.TemporaryDirectory(prefix="fletchway-balance-") as data_dir:
        i = 0
        while i < len(levels):
            if levels[i] not in present:
                finish(levels[i], False)
                i += 1
                continue
            # One process plays on up to the next missing level (or past the last).
            j = i
            while j < len(levels) and levels[j] in present:
                j += 1
            write_level(data_dir, levels[i])
            cmd = [args.binary, "--headless", "--autoplay", "--bot-skill", str(skill), "--seed", str(seed),
                   "--data-dir", data_dir, "--report", "--give-up", str(args.give_up),
                   "--until-level", str(levels[j - 1] + 1), "--frames", str(args.max_frames)]
            if args.assets:
                cmd += ["--assets", args.assets]
            log = os.path.join(data_dir, "run.log")
            cmd += ["--log", log]
            started = time.monotonic()
            proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            gave_up = None
            for line in proc.stdout:
                r = parse_round(line)
                lv = int(r["level"]) if r else None
                if lv not in results or "won" in results[lv]:
                    continue
                game_seconds += r["seconds"]
                rounds = results[lv]["rounds"]
                rounds.append(r)
                if r["result"] == "win":
                    finish(lv, True)
                elif len(rounds) >= args.give_up and all(x["result"] == "lose" for x in rounds[-args.give_up:]):
                    finish(lv, False)
                    gave_up = lv
            _, _, usage = os.wait4(proc.pid, 0)
            proc.returncode = 0
            wall_seconds += time.monotonic() - started
            cpu_seconds += usage.ru_utime + usage.ru_stime
            try:
                with open(log) as f:
                    ran = re.findall(r"Headless run ended after (\d+) frames", f.read())
                frames += int(ran[-1]) if ran else 0
                os.remove(log)
            except OSError:
                pass
            unfinished = [lv for lv in levels[i:j] if "won" not in results[lv]]
            if gave_up is None and unfinished:
                # stopped inside a level (the frame cap): it counts as lost
                finish(unfinished[0], False)
                gave_up = unfinished[0]
            i = levels.index(gave_up) + 1 if gave_up is not None else j
    return {"bot": bot, "seed": seed, "levels": results, "game_seconds": game_seconds, "wall_seconds": wall_seconds,
            "cpu_seconds": cpu_seconds, "frames": frames}


def mean(values):
    return statistics.fmean(values) if values else None


def summarise(jobs, bot, levels):
    """Per level for one bot: win rate, seconds, health, money earned, money on hand, price."""
    out = {}
    for lv in levels:
        entries = [j["levels"][lv] for j in jobs if j["bot"] == bot and lv in j["levels"]]
        if not entries or all(e["missing"] for e in entries):
            out[lv] = None
            continue
        rounds = [r for e in entries for r in e["rounds"]]
        wins = [r for r in rounds if r["result"] == "win"]
        out[lv] = {
            "rounds": len(rounds),
            "win_rate": len(wins) / len(rounds) if rounds else 0.0,
            "first_try": sum(1 for e in entries if e["rounds"] and e["rounds"][0]["result"] == "win") / len(entries),
            "won": sum(1 for e in entries if e.get("won")) / len(entries),
            "seconds": statistics.median([r["seconds"] for r in wins]) if wins else None,
            "health": mean([r["health"] for r in wins]),
            "earned": mean([r["money_end"] - r["money_start"] for r in wins]),
            "money": mean([r["money_end"] for r in wins]),
            "price": mean([r["price"] for r in wins]),
            "start_level": mean([r["start_level"] for r in wins]),
        }
    return out


def fmt(v, pattern="{:.0f}"):
    return "–" if v is None else pattern.format(v)


def uptime():
    """The machine's `uptime` line (its load averages), or '' where there is none."""
    try:
        return subprocess.run(["uptime"], capture_output=True, text=True, timeout=5).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return ""


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.partition(":")[2].strip()
    except OSError:
        pass
    return "unknown processor"


def write_report(args, jobs, levels, present, wall, out_path, load_before):
    bots = [("default", 1.0), ("weak", args.weak)]
    sums = {name: summarise(jobs, name, levels) for name, _ in bots}
    chart_dir = os.path.join(os.path.dirname(out_path), "balance")
    os.makedirs(chart_dir, exist_ok=True)

    def chart(name, title, y_label, key, scale=1.0, y_max=None, kind="line"):
        c = svg.Chart(title, "level", y_label, y_max=y_max)
        for bot, _ in bots:
            pts = {lv: (s[key] * scale if s and s[key] is not None else None) for lv, s in sums[bot].items()}
            (c.bars if kind == "bars" else c.line)(f"{bot} bot", pts)
        with open(os.path.join(chart_dir, name), "w") as f:
            f.write(c.text())
        return f"![{title}](balance/{name})"

    charts = [
        chart("win_rate.svg", "Win rate (rounds won of rounds played)", "%", "win_rate", 100.0, 100.0, "bars"),
        chart("seconds.svg", "Seconds to finish a won round (median)", "s", "seconds"),
        chart("health.svg", "Health left at the end of a won round", "% of maximum", "health", 100.0, 100.0),
        chart("money.svg", "Money earned per won round", "coins", "earned", kind="bars"),
    ]
    c = svg.Chart("Money on hand after each level against the upgrade price (default bot)", "level", "coins")
    c.line("money on hand", {lv: (s["money"] if s else None) for lv, s in sums["default"].items()})
    c.line("next start-level price", {lv: (s["price"] if s else None) for lv, s in sums["default"].items()})
    with open(os.path.join(chart_dir, "money_curve.svg"), "w") as f:
        f.write(c.text())
    charts.append("![Money on hand against the upgrade price](balance/money_curve.svg)")

    game = sum(j["frames"] for j in jobs) * FRAME_TIME
    proc_wall = sum(j["wall_seconds"] for j in jobs)
    proc_cpu = sum(j["cpu_seconds"] for j in jobs)
    load_after = uptime()
    missing = [lv for lv in levels if lv not in present]
    lines = [
        "# Balance report",
        "",
        "Generated by `scripts/balance.sh` (the autoplay bot over every level; do not edit by hand).",
        "",
        f"- levels {levels[0]}–{levels[-1]}, seeds {args.seeds}, default bot (skill 1) and weak bot (skill {args.weak});"
        f" a level lost {args.give_up} times in a row counts as lost and the run moves on",
        f"- command: `scripts/balance.sh -j {args.jobs} --seeds {args.seeds} --levels {args.levels}`;"
        f" {len(jobs)} campaigns in {wall:.0f} s of wall time",
        f"- machine: {os.cpu_count()} cores ({cpu_model()}), shared with other work; `uptime` when it began:"
        f" `{load_before}`, when it ended: `{load_after}`",
        f"- {game:.0f} s of game time (every frame, menus included) in {proc_wall:.0f} s of the processes' wall time "
        f"and {proc_cpu:.0f} s of their CPU time: {game / proc_wall if proc_wall else 0:.0f}× real time per process "
        f"on the wall clock, {game / proc_cpu if proc_cpu else 0:.0f}× per CPU second, without rendering",
    ]
    if missing:
        lines.append(f"- missing (no template under assets/Levels): {', '.join(map(str, missing))}")
    lines += ["", *[f"{c}\n" for c in charts], "## Table", "",
              "Win rate: rounds won of all rounds played (retries count); first try: campaigns that won it at once; "
              f"won: campaigns that won it within {args.give_up} tries in a row. "
              "Seconds, health and money are of the won rounds; money on hand and the price are read on the first "
              "frame of the next start screen, before the bot buys start levels with it.", "",
              "| level | default: win rate | first try | won | seconds | health | earned | on hand | price | start level "
              "| weak: win rate | first try | won | seconds | health | earned |",
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for lv in levels:
        d, w = sums["default"][lv], sums["weak"][lv]
        if d is None and w is None:
            lines.append(f"| {lv} | missing | | | | | | | | | | | | | | |")
            continue

        def cells(s, full):
            if s is None:
                return ["–"] * (9 if full else 6)
            base = [fmt(s["win_rate"] * 100, "{:.0f} %"), fmt(s["first_try"] * 100, "{:.0f} %"),
                    fmt(s["won"] * 100, "{:.0f} %"),
                    fmt(s["seconds"], "{:.1f}"), fmt(None if s["health"] is None else s["health"] * 100, "{:.0f} %"),
                    fmt(s["earned"])]
            return base + [fmt(s["money"]), fmt(s["price"]), fmt(s["start_level"])] if full else base
        lines.append("| " + " | ".join([str(lv)] + cells(d, True) + cells(w, False)) + " |")
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("-j", "--jobs", type=int, default=os.cpu_count(), help="parallel processes (default: nproc)")
    p.add_argument("--seeds", default="1-5", help="seeds, e.g. 1-5")
    p.add_argument("--levels", default="1-21", help="levels, e.g. 1-21")
    p.add_argument("--weak", type=float, default=0.3, help="the weak bot's --bot-skill")
    p.add_argument("--give-up", type=int, default=3, help="losses in a row that count a level as lost")
    p.add_argument("--max-frames", type=int, default=60 * 60 * 60, help="frames at most per process")
    p.add_argument("--binary", default=os.path.join(root, "build/release/app/fletchway"))
    p.add_argument("--assets", default="", help="assets folder (default: the build's)")
    p.add_argument("--out", default=os.path.join(root, "docs/balance.md"))
    args = p.parse_args()
    args.jobs = max(1, args.jobs)
    levels, seeds = parse_range(args.levels), parse_range(args.seeds)
    assets = args.assets or os.path.join(root, "assets")
    present = {lv for lv in levels if os.path.exists(os.path.join(assets, "Levels", f"Level_{lv}.json"))}
    campaigns = [(bot, skill, seed) for bot, skill in (("default", 1.0), ("weak", args.weak)) for seed in seeds]
    progress = Progress(len(campaigns) * len(levels))
    load_before = uptime()
    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play_campaign, args, bot, skill, seed, levels, present, progress)
                   for bot, skill, seed in campaigns]
        jobs = [f.result() for f in futures]
    wall = time.monotonic() - started
    sys.stderr.write("\n")
    write_report(args, jobs, levels, present, wall, args.out, load_before)
    print(f"balance: wrote {os.path.relpath(args.out)} ({wall:.0f} s)")


if __name__ == "__main__":
    main()
