#!/usr/bin/env python3
"""Writes docs/levels.md, the table of the campaign, from the level templates
the game loads (assets/Levels/Level_N.json and the templates they use), so
it never drifts from them.

    python3 tools/levelgen/levels_doc.py           # write docs/levels.md
    python3 tools/levelgen/levels_doc.py --check   # exit 1 if it is stale"""

import collections
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from path import Path  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
DOC = os.path.join(ROOT, "docs", "levels.md")
TRAPS = ["SpikesTrap", "BoxTrap", "BarrelTrap", "WoodTrap", "HunterTrap", "WallTrap"]

_cache = {}


def load(name):
    if name not in _cache:
        with open(os.path.join(ASSETS, name + ".json"), encoding="utf-8") as f:
            _cache[name] = json.load(f)
    return _cache[name]


def component(node, type_name):
    """The component of a node (following the templates it instantiates)."""
    overrides = []
    while True:
        overrides.append((node.get("override") or {}).get(type_name, {}))
        for c in node.get("components", []):
            if c.get("type") == type_name:
                out = dict(c)
                for o in reversed(overrides):
                    out.update(o)
                return out
        if "template" not in node:
            return None
        node = load(node["template"])


def figure(template, override_level=None):
    level = override_level
    if level is None:
        level = (component(load(template), "CharacterData") or {}).get("level", 1)
    return f"{template.split('/')[-1]} {level}"


def describe(n):
    root = load(f"Levels/Level_{n}")
    ctrl = component(root, "LevelController")
    theme = component(root, "LevelTheme") or {}
    kids = root.get("children", [])
    byid = {k.get("id"): k for k in kids if k.get("id")}
    path = Path(component(byid["path"], "SplinePath")["controlPoints"])
    enemies, traps, gates, fixed = collections.Counter(), collections.Counter(), 0, []
    for k in kids:
        t = k.get("template", "")
        spawner = component(k, "EnemyController")
        if spawner:
            enemies[figure(spawner["characterTemplate"])] += 1
        elif t.startswith("Templates/Characters/"):
            enemies[figure(t, (k.get("override", {}).get("CharacterData") or {}).get("level"))] += 1
        elif t.split("/")[-1] in TRAPS:
            traps[t.split("/")[-1].replace("Trap", "")] += 1
        elif component(k, "PowerUpGateController"):
            g = component(k, "PowerUpGateController")
            gates += 1
            if not g.get("randomGates"):
                shown = [g["powerUpType1"] if g.get("enablePowerUpGate1") else None,
                         g["powerUpType2"] if g.get("enablePowerUpGate2") else None]
                fixed.append("/".join(s if s != "Random" else "?" for s in shown if s))
    if ctrl.get("IsBossLevel"):
        area = byid["bossArea"]
        boss = next(c for c in area.get("children", []) if c.get("template", "").startswith("Templates/Characters/"))
        ending = "boss " + figure(boss["template"], (boss.get("override", {}).get("CharacterData") or {}).get("level"))
    else:
        ending = "chest"
    return {
        "length": round(path.length),
        "theme": theme.get("theme", "-"),
        "enemies": enemies,
        "traps": traps,
        "gates": gates,
        "fixed": fixed,
        "ending": ending,
        "tutorial": bool(ctrl.get("tutorialsObjects")),
    }


def numbers():
    out = []
    n = 1
    while os.path.exists(os.path.join(ASSETS, "Levels", f"Level_{n}.json")):
        out.append(n)
        n += 1
    return out


def render():
    rows = [describe(n) for n in numbers()]
    first = rows[0]["length"]
    lines = [
        "# The campaign",
        "",
        "Generated from the level templates by `python3 tools/levelgen/levels_doc.py` (a test fails when it is",
        "stale). The templates themselves are written from the recipes in `tools/levelgen/recipes.py` by",
        "`python3 tools/levelgen/levelgen.py`; the design of the curve is described at the top of that file.",
        "",
        "The design: seven chapters of three levels. The third level of each chapter (3, 6, 9, 12, 15, 18, 21)",
        "ends in a boss arena, the bosses taking turns and coming back above their own level; the others end at",
        "a chest. The level after a boss is a rest (shorter, fewer enemies, more gates). Length, enemy count and",
        "kinds, and traps rise over the campaign; traps come a few kinds at a time (spikes and crates first, walls",
        "last); gate pairs grow in number, and from level 15 most are fixed, a strong kind beside a weak one, so",
        "that choosing well pays. Each chapter has its own theme, so consecutive chapters look different.",
        "",
        "The late threat grows with the archer: an ice caster's slow (Warrior_4) or a jaw trap's stun (HunterTrap)",
        "recomputes the archer's stats from its authored base, which takes away the health and damage its start",
        "level gave it (they do not come back when the slow or stun ends). The casters of levels 20 and 21 come",
        "after a fixed strong/weak gate pair, where an archer that chose well shoots them down first, and level",
        "21's first jaw trap stands at the road's edge. `docs/balance.md` shows the curve the autoplay bot plays.",
        "",
        "Enemies are given as figure template and start level; spawned enemies take their template's level, and",
        "enemies standing in the level itself are raised by one level for every three nearer ones when the level",
        "starts. Gates: pairs on the road, of which the fixed ones are listed (`?`: drawn at random when the level",
        "loads; the other pairs are wholly random, one or both gates).",
        "",
        "| level | length | theme | enemies | traps | gate pairs | ending |",
        "|---|---|---|---|---|---|---|",
    ]
    for n, r in zip(numbers(), rows):
        enemies = ", ".join(f"{c}× {k}" for k, c in sorted(r["enemies"].items()))
        traps = ", ".join(f"{c}× {k}" for k, c in sorted(r["traps"].items()))
        gates = f"{r['gates']} ({', '.join(r['fixed'])})" if r["fixed"] else str(r["gates"])
        total = sum(r["enemies"].values())
        level = f"{n}" + (" (tutorial)" if r["tutorial"] else "")
        lines.append(f"| {level} | {r['length']} ({r['length'] / first:.1f}×) | {r['theme']} | "
                     f"{total}: {enemies} | {sum(r['traps'].values())}: {traps} | {gates} | {r['ending']} |")
    lines.append("")
    return "\n".join(lines)


def main(argv):
    text = render()
    if "--check" in argv:
        old = open(DOC, encoding="utf-8").read() if os.path.exists(DOC) else ""
        if old != text:
            print("levels_doc: docs/levels.md is stale (run python3 tools/levelgen/levels_doc.py)")
            return 1
        print("levels_doc: docs/levels.md matches the level templates")
        return 0
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote docs/levels.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
