#!/usr/bin/env python3
"""Writes the campaign's level templates (assets/Levels/Level_N.json), the
props that line the roads (assets/Templates/Props/) and the spawner point
(assets/Templates/Level/EnemySpawner.json) from the recipes in recipes.py,
themes.py and props.py.

    python3 tools/levelgen/levelgen.py           # write them
    python3 tools/levelgen/levelgen.py --check   # exit 1 if a file differs

The game loads the written templates, never the recipes; the check keeps
them in step (it runs with the tests)."""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from path import Path, place  # noqa: E402
from props import PROPS, prop_template  # noqa: E402
from recipes import CHAPTER_THEMES, FIGURES, LEVELS  # noqa: E402
from themes import THEMES  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

ROAD_WIDTH = 6.0
# The road stretch where gates, groups and traps stand: after the start and
# before the finish line.
FIRST_BEAT = 16.0
FINISH_BEFORE_END = 8.0
ARENA_RADIUS = 7.0
CHEST_FLOOR_RADIUS = 4.5
# Half-widths of the traps' trigger boxes across the road.
TRAP_HALF_WIDTH = {"SpikesTrap": 0.9, "BoxTrap": 0.65, "BarrelTrap": 0.55, "WoodTrap": 1.2,
                   "HunterTrap": 0.8, "WallTrap": 1.5}


def r2(v):
    """Rounded for compact, stable output (-0.0 written as 0)."""
    v = round(float(v), 2)
    if v == int(v):
        return int(v) if v != 0 else 0
    return v


def vec(*c):
    return [r2(x) for x in c]


# --- path shapes -------------------------------------------------------------

def _smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def shape_x(shape, t):
    """Sideways offset at t in 0..1 of the shaped stretch (z from 12 to the
    last straight before the finish)."""
    x = 0.0
    if shape == "straight":
        return 0.0
    for term in shape.split("+"):
        kind, *args = term.split(":")
        a = [float(s) for s in args]
        if kind == "wiggle":
            x += a[0] * math.sin(t * math.pi * 3.0) * math.sin(t * math.pi)
        elif kind == "sbend":
            # eased in and out, so that the road leaves the start and meets
            # the finish straight
            env = _smooth(min(t / 0.15, 1.0)) * _smooth(min((1.0 - t) / 0.15, 1.0))
            x += a[0] * env * math.sin(2.0 * math.pi * t * SHAPED_LEN[0] / max(a[1], 1.0))
        elif kind == "curve":
            x += a[0] * _smooth(t)
        else:
            raise ValueError(f"unknown path shape '{kind}'")
    return x


SHAPED_LEN = [1.0]  # the shaped stretch's length, for periods in world units


def control_points(length, shape, road_end):
    finish = length - FINISH_BEFORE_END
    shaped_end = finish - 14.0
    SHAPED_LEN[0] = shaped_end - 12.0
    zs = [0.0, 12.0]
    n = max(2, int(round((shaped_end - 12.0) / 14.0)))
    zs += [12.0 + (shaped_end - 12.0) * i / n for i in range(1, n + 1)]
    xs = [0.0, 0.0] + [shape_x(shape, (z - 12.0) / (shaped_end - 12.0)) for z in zs[2:]]
    # sbends end where their sine does: settle on the end value
    x_end = xs[-1]
    zs += [finish, road_end]
    xs += [x_end, x_end]
    return [vec(x, 0, z) for x, z in zip(xs, zs)], x_end


# --- parsing -----------------------------------------------------------------

def parse_group(text):
    """'Goblin_2x2+Warrior_1@3' -> [(kind, count, level or None)]."""
    out = []
    for term in text.split("+"):
        level = None
        if "@" in term:
            term, lv = term.split("@")
            level = int(lv)
        kind, _, count = term.partition("x")
        if kind not in FIGURES:
            raise ValueError(f"unknown enemy kind '{kind}'")
        out.append((kind, int(count) if count else 1, level))
    return out


# --- level objects -----------------------------------------------------------

def gate_pair(path, dist, text, pos_only=False):
    x, z, yaw = place(path, dist, 0.0)
    node = {"template": "Templates/Level/PowerUpGates", "position": vec(x, 0, z), "rotation": vec(0, yaw, 0)}
    if text != "?":
        a, _, b = text.partition("/")
        ov = {"randomGates": False, "enablePowerUpGate1": True, "powerUpType1": a or "Random",
              "enablePowerUpGate2": bool(b), "powerUpType2": b if b and b != "?" else "Random"}
        node["override"] = {"PowerUpGateController": ov}
    return node


def enemies(path, dist, group, rng, counter):
    nodes = []
    members = [(kind, level) for kind, count, level in group for _ in range(count)]
    k = len(members)
    for i, (kind, level) in enumerate(members):
        side = (i - (k - 1) / 2.0) * (4.4 / max(k - 1, 1)) if k > 1 else rng.uniform(-1.0, 1.0)
        side = max(-2.3, min(2.3, side + rng.uniform(-0.3, 0.3)))
        x, z, _ = place(path, dist + rng.uniform(-1.5, 1.5) + (i % 2) * 1.2, side)
        counter[0] += 1
        if level is None:
            nodes.append({"template": "Templates/Level/EnemySpawner", "name": f"Spawner_{kind}_{counter[0]}",
                          "position": vec(x, 0, z),
                          "override": {"EnemyController": {"characterTemplate": FIGURES[kind]}}})
        else:
            nodes.append({"template": FIGURES[kind], "name": f"{kind}_{counter[0]}", "position": vec(x, 0, z),
                          "rotation": [0, 180, 0], "override": {"CharacterData": {"level": level}}})
    return nodes


def trap(path, dist, kind, side):
    limit = ROAD_WIDTH / 2.0 - TRAP_HALF_WIDTH[kind] - 0.1
    side = max(-limit, min(limit, side))
    x, z, yaw = place(path, dist, side)
    return {"template": f"Templates/Level/{kind}", "position": vec(x, 0, z), "rotation": vec(0, yaw, 0)}


def spread(a, b, count, phase):
    step = (b - a) / max(count, 1)
    return [a + (i + phase) * step for i in range(count)]


def props_along(path, theme, rng, z_end, arena):
    """Props on both sides of the road, from behind the start to past the end."""
    choices = [(name, w, lo, hi) for name, w, lo, hi in theme["props"]]
    total = sum(c[1] for c in choices)
    # the road as a polyline, to keep props off it where it bends
    line = [path.sample(d)[0] for d in range(0, int(path.length) + 1, 2)]

    def clear(x, z, r):
        if any(math.hypot(x - p[0], z - p[2]) < ROAD_WIDTH / 2.0 + 1.2 + r for p in line):
            return False
        if arena and math.hypot(x - arena[0], z - arena[1]) < ARENA_RADIUS + 2.0 + r:
            return False
        return True

    def pick():
        u = rng.uniform(0, total)
        for c in choices:
            u -= c[1]
            if u <= 0:
                return c
        return choices[-1]

    nodes = []
    z = -8.0
    while z < z_end:
        for sign in (-1.0, 1.0):
            for row, (near, far) in enumerate(((5.5, 9.0), (10.0, 17.0))):
                if row == 1 and rng.random() < 0.35:
                    continue
                name, _, lo, hi = pick()
                s = rng.uniform(lo, hi)
                d = min(max(path.distance_at_z(z) if z > 0 else 0.0, 0.0), path.length)
                base_x = path.sample(d)[0][0] if z <= path.points[-1][2] else path.points[-1][0]
                x = base_x + sign * rng.uniform(near, far)
                zz = z + rng.uniform(-1.5, 1.5)
                if not clear(x, zz, PROPS[name][0] * s):
                    continue
                node = {"template": f"Templates/Props/{name}", "position": vec(x, 0, zz),
                        "rotation": vec(0, rng.uniform(0, 360), 0)}
                if abs(s - 1.0) > 0.01:
                    node["scale"] = vec(s, s, s)
                nodes.append(node)
        z += rng.uniform(5.0, 8.0)
    return nodes


def fences(path, theme, finish):
    """A row of edge pieces along both sides of the first straight."""
    nodes = []
    for z in (2.0, 5.0, 8.0):
        for sign in (-1.0, 1.0):
            nodes.append({"template": f"Templates/Props/{theme['edge']}", "position": vec(sign * 4.6, 0, z),
                          "rotation": [0, 90, 0] if theme["edge"] == "Fence" else [0, r2(z * 37 % 360), 0]})
    return nodes


def level(n):
    length, shape, ending, gates, groups, traps = LEVELS[n]
    theme_name = CHAPTER_THEMES[(n - 1) // 3]
    theme = THEMES[theme_name]
    rng = random.Random(n * 7919)
    boss = ending != "chest"
    finish = length - FINISH_BEFORE_END
    arena_z = finish + 16.0
    # the road runs on into the arena (under its floor), so there is no gap
    road_end = arena_z - ARENA_RADIUS + 2.5 if boss else length
    points, x_end = control_points(length, shape, road_end)
    path = Path(points)
    finish_d = path.distance_at_z(finish)

    kids = []
    ground_len = road_end + 120.0
    xs = [p[0] for p in points]
    # the three levels of a chapter share a theme; their ground shades apart
    shade = 1.0 + 0.06 * ((n - 1) % 3 - 1)
    ground_color = vec(*[min(1.0, c * shade) for c in theme["ground"]])
    kids.append({"name": "Ground", "position": vec((min(xs) + max(xs)) / 2.0, -0.05, ground_len / 2.0 - 30.0),
                 "scale": vec(28, 1, (ground_len + 60.0) / 10.0),
                 "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": {"color": ground_color}},
                                {"type": "BoxCollider", "center": [0, 0, 0], "size": [10, 0.1, 10]}]})
    kids.append({"id": "path", "name": "LevelPath", "components": [
        {"type": "SplinePath", "controlPoints": points},
        {"type": "MeshRenderer", "mesh": "Plane", "material": {"color": theme["track"]}},
        {"type": "PathRoad", "path": "#path", "width": ROAD_WIDTH, "lift": 0.01}]})
    kids.append({"name": "FinishLine", "position": vec(x_end, 1, finish), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [10, 2, 0.5]},
        {"type": "FinishLine", "onPlayerEnter": [
            {"target": "#level", "method": "LevelController.OnBoss" if boss else "LevelController.OnFinish"}]}],
        "children": [{"name": "Stripe", "position": [0, -0.985, 0], "scale": [6, 0.02, 0.6],
                      "components": [{"type": "MeshRenderer", "mesh": "Box",
                                      "material": {"color": [0.97, 0.97, 0.97]}}]}]})
    if n == 1:
        # steering hints on the road before the first gates: a chevron
        # pointing to each side ("<" on the left, ">" on the right)
        bars = []
        for side in (-1, 1):
            for half in (-1, 1):
                bars.append({"name": f"Chevron{len(bars)}", "position": vec(side * 1.5 + side * 0.25, 0.02, 9.5 + half * 0.3),
                             "rotation": vec(0, side * half * -50, 0), "scale": [0.22, 0.02, 0.9],
                             "components": [{"type": "MeshRenderer", "mesh": "Box",
                                             "material": {"color": [1, 1, 1]}}]})
        kids.append({"id": "tutorial", "name": "Tutorial_Steer", "children": bars})
    arena = None
    if boss:
        kind, _, lv = ending.partition("@")
        arena = (x_end, arena_z)
        boss_node = {"template": FIGURES[kind], "position": [0, 0, 2], "rotation": [0, 180, 0]}
        if lv:
            boss_node["override"] = {"CharacterData": {"level": int(lv)}}
        kids.append({"id": "bossArea", "name": "BossArea", "position": vec(x_end, 0, arena_z),
                     "components": [{"type": "BossArea", "radius": ARENA_RADIUS}],
                     "children": [{"name": "Ring", "scale": vec(ARENA_RADIUS * 2, 0.05, ARENA_RADIUS * 2),
                                   "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                                                   "material": {"color": theme["ring"]}}]},
                                  boss_node]})
    else:
        kids.append({"id": "bossArea", "name": "BossArea", "position": vec(x_end, 0, length + 8),
                     "components": [{"type": "BossArea", "radius": 5}]})
        kids.append({"id": "chest", "template": "Templates/Level/Chest", "name": "Chest",
                     "position": vec(x_end, 0, length + 9)})
        # the road runs on to a round floor under the chest, so the archer
        # that stops to shoot it stands on the road, not on the grass
        arena = (x_end, length + 9)
        kids.append({"name": "ChestFloor", "position": vec(x_end, 0, length + 9), "children": [
            {"name": "Way", "position": [0, 0.01, -5.5], "scale": vec(ROAD_WIDTH / 10.0, 1, 1.1),
             "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": {"color": theme["track"]}}]},
            {"name": "Floor", "scale": vec(CHEST_FLOOR_RADIUS * 2, 0.016, CHEST_FLOOR_RADIUS * 2),
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": {"color": theme["ring"]}}]}]})

    a, b = FIRST_BEAT, finish_d - 7.0
    gate_d = spread(a, b, len(gates), 0.1)
    for d, text in zip(gate_d, gates):
        kids.append(gate_pair(path, d, text))
    counter = [0]
    group_d = []
    for d in spread(a, b, len(groups), 0.55):
        # a group stands clear of the gates, so that both read at a glance
        while any(abs(d - g) < 5.0 for g in gate_d) and d < b:
            d += 1.0
        group_d.append(d)
    for d, text in zip(group_d, groups):
        kids += enemies(path, d, parse_group(text), rng, counter)
    # each trap in the middle of the widest free stretch between gates and
    # groups, towards a side of the road: the archer stands to shoot when
    # enemies are in sight and must have the middle of the road free then
    busy = sorted(gate_d + group_d + [a - 4.0, b + 4.0])
    gaps = [(busy[i], busy[i + 1]) for i in range(len(busy) - 1)]
    for i, kind in enumerate(traps):
        lo, hi = max(gaps, key=lambda g: (g[1] - g[0], -g[0]))
        d = (lo + hi) / 2.0
        gaps.remove((lo, hi))
        gaps += [(lo, d), (d, hi)]
        side = rng.uniform(1.6, 2.4) * (1 if i % 2 == 0 else -1)
        kind, _, fixed = kind.partition(":")
        if fixed:
            side = float(fixed)
        kids.append(trap(path, d, kind, side))
    kids += fences(path, theme, finish)
    kids += props_along(path, theme, rng, road_end + 70.0, arena)

    controller = {"type": "LevelController", "levelPath": "#path", "IsBossLevel": boss, "bossArea": "#bossArea"}
    if not boss:
        controller["chest"] = "#chest"
    if n == 1:
        controller["tutorialsObjects"] = ["#tutorial"]
    theme_comp = {"type": "LevelTheme", "theme": theme_name}
    theme_comp.update(theme["light"])
    return {"id": "level", "name": f"Level_{n}", "components": [controller, theme_comp], "children": kids}


def dumps_level(obj):
    """Compact JSON, one child of the root per line (small, yet readable in a diff)."""
    c = (",", ":")
    head = {k: v for k, v in obj.items() if k != "children"}
    text = json.dumps(head, separators=c)[:-1] + ',"children":[\n'
    text += ",\n".join(json.dumps(ch, separators=c) for ch in obj["children"])
    return text + "\n]}\n"


def outputs():
    files = {}
    for n in sorted(LEVELS):
        files[os.path.join("Levels", f"Level_{n}.json")] = dumps_level(level(n))
    for name in sorted(PROPS):
        files[os.path.join("Templates", "Props", f"{name}.json")] = json.dumps(prop_template(name), separators=(",", ":")) + "\n"
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    for rel, text in outputs().items():
        full = os.path.join(ASSETS, rel)
        old = open(full, encoding="utf-8").read() if os.path.exists(full) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
        else:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"wrote assets/{rel}")
    if stale:
        for rel in stale:
            print(f"levelgen: assets/{rel} differs from its recipe (run python3 tools/levelgen/levelgen.py)")
        return 1
    if check:
        print(f"levelgen: {len(LEVELS)} levels and {len(PROPS)} props match their recipes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
