#!/usr/bin/env python3
"""Prints the enemy roster as a Markdown table, read from the figure templates
(assets/Templates/Characters/<kind>.json and the rigs they dress), so the
numbers live in the templates only. Usage: scripts/roster-table.py > docs/roster.md"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
KINDS = ["Goblin_1", "Goblin_2", "Goblin_3", "Goblin_4", "Warrior_1", "Warrior_2", "Warrior_3", "Warrior_4",
         "Boss_1", "Boss_2", "Boss_3"]


def load(name):
    with open(os.path.join(ROOT, name + ".json")) as f:
        return json.load(f)


def component(obj, kind):
    return next((c for c in obj.get("components", []) if c.get("type") == kind), {})


def child(obj, name):
    return next((c for c in obj.get("children", []) if c.get("name") == name), {})


def merged(base, over):
    out = dict(base)
    for k, v in over.items():
        out[k] = merged(out.get(k, {}), v) if isinstance(v, dict) and isinstance(out.get(k), dict) else v
    return out


def row(kind):
    fig = load("Templates/Characters/" + kind)
    rig = load(fig["template"])
    over = fig.get("override", {})
    enemy = merged(component(rig, "EnemyCharacter"), over.get("EnemyCharacter", {}))
    data = merged(component(rig, "CharacterData"), over.get("CharacterData", {}))
    weapon = merged(component(child(rig, "Weapon"), "Weapon"), over.get("Weapon/Weapon", {}))
    wdata = merged(component(child(rig, "Weapon"), "WeaponData"), over.get("Weapon/WeaponData", {}))
    body = component(rig, "CapsuleCollider")
    scale = fig.get("scale", rig.get("scale", [1, 1, 1]))[1]
    stats, wstats = data.get("stats", {}), wdata.get("stats", {})
    attack = weapon.get("weaponType", "None")
    if attack == "Magic":
        attack += " (" + weapon.get("magicType", "Physical") + " bolts)"
    elif attack == "Ranged":
        attack += " (arrows)"
    gear = ", ".join(c.get("name", "") for c in fig.get("children", []))
    abilities = []
    for c in fig.get("components", []):
        if c.get("type") == "AbilityController":
            for a in c.get("_abilities", []):
                asset = load(a)
                abilities.append(a.split("/")[-1].replace("Ability", "") + " " + str(asset.get("timer", "")) + " s")
            abilities.insert(0, "every %s s:" % c.get("_abilityDelay", 5))
    return [kind, "%.2f" % (body.get("height", 0) * scale), data.get("level", 1), stats.get("health", 0),
            stats.get("damage", 0), stats.get("moveSpeed", 0), enemy.get("fovRadius", 0), attack,
            wstats.get("damage", 0), wstats.get("attackRate", 0), weapon.get("attackRadius", 2),
            gear or "—", " ".join(abilities) or "—"]


def main():
    print("# Enemy roster")
    print()
    print("Generated from the figure templates by `scripts/roster-table.py > docs/roster.md`; the numbers live in")
    print("`assets/Templates/Characters/<kind>.json` (stats in its `override`, looks in its `palette` and gear),")
    print("each dressing a shared rig of `assets/Templates/Characters/Rigs/`. The figures side by side, as a phone")
    print("shows them: `docs/roster.png` (`fletchway --headless --roster --frames 30 --every 30 --capture DIR`).")
    print()
    head = ["kind", "height", "level", "health", "damage", "speed", "senses", "attack", "weapon damage",
            "seconds per blow", "reach", "gear", "abilities"]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for kind in KINDS:
        print("| " + " | ".join(str(v) for v in row(kind)) + " |")


if __name__ == "__main__":
    main()
