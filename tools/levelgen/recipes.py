"""The campaign as compact recipes: one line of numbers and names per level.
`levelgen.py` turns them into assets/Levels/Level_N.json (what the game
loads); `levelgen.py --check` fails when the checked-in templates differ.

The shape of the campaign:
- Seven chapters of three levels; the third level of each chapter (3, 6, 9,
  12, 15, 18, 21) ends in a boss arena, the others at a chest. The three
  bosses take turns, each coming back stronger.
- The level after a boss is a rest: shorter, fewer enemies and traps, more
  gates than the boss level before it.
- Length grows from 112 (level 1) to 270 (level 21); enemy count, kinds and
  trap count rise with it; gates grow in number and generosity: from level
  15 most pairs are fixed, a strong kind beside a weak one, so that choosing
  well pays.
- Traps come a few at a time: spikes and crates from level 1, barrels from
  2, wooden obstacles from 4, jaw traps from 5, walls from 7.
- The threat that grows with the archer: ice casters (Warrior_4, from
  level 16) and jaw traps. A slow or a stun recomputes the archer's stats
  from its authored base, which takes away its start level's health and
  damage (they do not come back when the slow or stun ends). In levels 20
  and 21 the casters come after a fixed strong/weak gate pair (an archer
  that chose well shoots them down first; one that did not often loses),
  and level 21's first jaw trap stands at the road's edge, away from where
  the archer stops to shoot.
- Each chapter has its own theme (meadow, canyon, snow, ruins, then the
  first three again at evening and dusk), so that consecutive chapters
  look different.

A level: (length, shape, ending, gates, groups, traps).
- shape: "+"-joined terms: "wiggle:A", "sbend:A:P" (amplitude, period),
  "curve:D" (drifts D units sideways and stays there).
- ending: "chest", "<boss kind>" or "<boss kind>@<level>" (a boss come back
  stronger than its figure's own level).
- gates: "A/B" a fixed pair, "A" one fixed gate, "?" a random pair (one or
  both gates), "A/?" one fixed and one random gate.
- groups: an enemy group per entry, "+"-joined "<kind>x<count>"; a group of
  kind@level ("Warrior_2x2@4") stands in the level itself at that start
  level, so the level raises it with the others by distance; the rest come
  from spawner points with their kind's own level.
- traps: trap kinds, spread along the road between the groups, each to
  one side; "Kind:S" puts it S units right of the road's middle (left if
  negative).
"""

# The theme of each chapter (levels 1-3, 4-6, ...).
CHAPTER_THEMES = ["meadow", "canyon", "snow", "ruins", "meadow evening", "canyon dusk", "snow dusk"]

# Enemy kind -> the figure template its spawner uses (each kind has its own).
KINDS = ["Goblin_1", "Goblin_2", "Goblin_3", "Goblin_4", "Warrior_1", "Warrior_2", "Warrior_3", "Warrior_4",
         "Boss_1", "Boss_2", "Boss_3"]
FIGURES = {kind: "Templates/Characters/" + kind for kind in KINDS}

G1, G2, G3, G4 = "Goblin_1", "Goblin_2", "Goblin_3", "Goblin_4"
W1, W2, W3, W4 = "Warrior_1", "Warrior_2", "Warrior_3", "Warrior_4"

LEVELS = {
    # chapter 1: meadow - learning to steer, first warriors, first boss
    1: (112, "sbend:1.5:44", "chest",
        ["FrontArrows/AttackRate", "?", "FireArrows/SideArrows", "?"],
        [G1, G1 + "x2", G1 + "x2", G1],
        ["SpikesTrap", "BoxTrap", "SpikesTrap"]),
    2: (120, "sbend:2.5:60", "chest",
        ["FrontArrows/AttackDamage", "?", "?", "IceArrows/CriticalDamageChance"],
        [G1 + "x2", G1 + "x2+" + W1, G2 + "x2+" + W1, G1 + "x2+" + G2, W1 + "x2"],
        ["SpikesTrap:-2.1", "BarrelTrap:-2.4", "BoxTrap"]),
    3: (124, "wiggle:1.5", "Boss_1",
        ["FrontArrows/HummingArrows", "?", "?", "CriticalDamage/IncreseHealth"],
        [G1 + "x2", G2 + "x2+" + W1, G2 + "x2", G1 + "+" + W1, G2 + "+" + W1],
        ["SpikesTrap:-2.1", "BoxTrap", "BarrelTrap:0"]),
    # chapter 2: canyon - wooden obstacles and jaw traps, longer runs
    4: (118, "straight", "chest",
        ["FrontArrows/Burst", "?", "?", "SideArrows/AttackRate"],
        [G2 + "x2", G2 + "x2+" + W1, G1 + "x3", G2 + "x2"],
        ["WoodTrap", "SpikesTrap", "BoxTrap"]),
    5: (140, "sbend:3:70", "chest",
        ["FrontArrows/?", "?", "?", "?", "Penentration/CharacterRicochet"],
        [G2 + "x2", G3 + "x2+" + W1, G2 + "x3", G3 + "+" + W1 + "x2", G3 + "x2", G2 + "x2+" + W1],
        ["HunterTrap", "WoodTrap", "SpikesTrap", "BarrelTrap"]),
    6: (150, "curve:-6+sbend:1.5:40", "Boss_2",
        ["FrontArrows/SideArrows", "?", "?", "AttackDamage/?", "IncreseHealth/HealthRecovery"],
        [G2 + "x3", G3 + "x2+" + W1, G3 + "x3", W1 + "x3", G3 + "x2+" + G2, G2 + "x2+" + W1 + "x2"],
        ["HunterTrap", "WoodTrap", "BarrelTrap", "BoxTrap"]),
    # chapter 3: snow - walls, second warriors
    7: (135, "sbend:2:50", "chest",
        ["FrontArrows/AttackRate", "?", "?", "?", "Burst/?"],
        [G3 + "x2", G2 + "x3", W2 + "+" + G3 + "x2", G3 + "x3"],
        ["WallTrap", "SpikesTrap", "HunterTrap"]),
    8: (160, "curve:7+wiggle:1.2", "chest",
        ["FrontArrows/?", "?", "?", "?", "?", "SideArrows/AttackDamage"],
        [G3 + "x3", W2 + "x2+" + G2, G3 + "x3", G3 + "x2+" + W2, W1 + "x3", G3 + "x3+" + W2],
        ["WallTrap", "BarrelTrap", "HunterTrap", "WoodTrap", "SpikesTrap"]),
    9: (170, "sbend:3.5:80", "Boss_3",
        ["FrontArrows/SideArrows", "?", "?", "?", "CriticalDamageChance/?", "IncreseHealth/AddLevel"],
        [G3 + "x3", W2 + "x2+" + G3, G3 + "x4", W2 + "x3", G3 + "x3+" + W1, G3 + "x2+" + W2 + "x2"],
        ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap"]),
    # chapter 4: ruins - the strongest goblins arrive
    10: (150, "wiggle:1.5", "chest",
         ["FrontArrows/Burst", "?", "?", "?", "?", "SideArrows/AttackRate"],
         [G3 + "x3", G4 + "x2", W2 + "x2+" + G3, G4 + "x2+" + G3],
         ["BoxTrap", "SpikesTrap", "WoodTrap", "BarrelTrap"]),
    11: (180, "sbend:4:90", "chest",
         ["FrontArrows/?", "?", "?", "?", "?", "?", "Burst/Penentration"],
         [G4 + "x2", W3 + "+" + G3 + "x2", G4 + "x3", W2 + "x2+" + G4, G3 + "x4", W3 + "x2+" + G4, G4 + "x3"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap"]),
    12: (190, "curve:-8+sbend:2:50", "Boss_1@8",
         ["FrontArrows/SideArrows", "?", "?", "?", "?", "AttackDamage/CriticalDamage", "IncreseHealth/?"],
         [G4 + "x3", W3 + "x2+" + G3, G4 + "x3", W2 + "x3", G4 + "x2+" + W3, G3 + "x4", G4 + "x2+" + W3 + "x2"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap"]),
    # chapter 5: meadow at evening, longer and busier
    13: (170, "sbend:3:60", "chest",
         ["FrontArrows/Burst", "?", "?", "?", "?", "FireArrows/IceArrows"],
         [G4 + "x2", W3 + "x2+" + G3, G4 + "x3", G4 + "x2+" + W2, G3 + "x3"],
         ["SpikesTrap", "BoxTrap", "HunterTrap", "BarrelTrap"]),
    14: (200, "curve:9+wiggle:1.5", "chest",
         ["FrontArrows/?", "?", "?", "?", "?", "?", "SideArrows/Burst"],
         [G4 + "x3", W3 + "x2+" + G4, G4 + "x3", W3 + "x3", G4 + "x4", W2 + "x2+" + G4 + "x2", G4 + "x2+" + W3 + "x2@5"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap", "HunterTrap"]),
    15: (215, "sbend:4.5:100", "Boss_2@10",
         ["FrontArrows/SideArrows", "?", "Burst/KnockBack", "?", "AttackRate/ObstacleRicochet", "?", "AttackRate/CriticalDamageChance", "IncreseHealth/AddLevel"],
         [G4 + "x3", W3 + "x2+" + G4, G4 + "x4", W3 + "x3", G4 + "x3+" + W2, G4 + "x4", W3 + "x2+" + G4 + "x2"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap", "WallTrap"]),
    # chapter 6: canyon at dusk - the last warriors
    16: (190, "straight", "chest",
         ["FrontArrows/Burst", "?", "SideArrows/VoidArrows", "?", "AttackDamage/HummingArrows", "?", "SideArrows/Penentration"],
         [G4 + "x3", W4 + "+" + G4, G4 + "x3", W3 + "x2+" + G4, W4 + "x2", G4 + "x3"],
         ["WoodTrap", "HunterTrap", "BarrelTrap", "SpikesTrap", "WallTrap"]),
    17: (225, "sbend:3.5:70+curve:-5", "chest",
         ["FrontArrows/KnockBack", "?", "Burst/ObstacleRicochet", "?", "AttackDamage/CriticalDamageChance", "SideArrows/VoidArrows", "?", "AttackRate/KnockBack", "?", "Burst/CharacterRicochet"],
         [G4 + "x3", W4 + "+" + G4 + "x2", G4 + "x3", W3 + "x2+" + G4, G4 + "x2+" + W4, W3 + "x2", G4 + "x3", W4 + "x2@6"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap", "HunterTrap", "WallTrap"]),
    18: (240, "curve:10+sbend:2:60", "Boss_3@10",
         ["FrontArrows/SideArrows", "?", "Burst/KnockBack", "?", "SideArrows/ObstacleRicochet", "?", "AttackRate/HummingArrows", "AttackDamage/Burst", "IncreseHealth/HealthRecovery"],
         [G4 + "x3", W4 + "+" + G4 + "x2", G4 + "x3", W3 + "x2+" + G4, G4 + "x2+" + W4, W3 + "x2", G4 + "x3+" + W4 + "@7"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap", "HunterTrap", "BarrelTrap"]),
    # chapter 7: snow at dusk - the last climb
    19: (215, "sbend:2.5:50", "chest",
         ["FrontArrows/Burst", "?", "SideArrows/KnockBack", "?", "AttackRate/VoidArrows", "?", "?", "SideArrows/AttackRate"],
         [G4 + "x3", W4 + "+" + G4, G4 + "x3", W3 + "x2", G4 + "x2+" + W4, G4 + "x3"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap"]),
    20: (250, "curve:-9+wiggle:2", "chest",
         ["FrontArrows/KnockBack", "?", "Burst/ObstacleRicochet", "FrontArrows/CriticalDamage", "SideArrows/VoidArrows", "?", "AttackRate/KnockBack", "AttackDamage/HummingArrows", "Burst/Penentration"],
         [G4 + "x3", W3 + "+" + G4 + "x2", G4 + "x2+" + W4, W3 + "x2+" + G4, G4 + "x3+" + W4, W4 + "x2", G4 + "x3", W3 + "x2+" + G4, W4 + "x2@6"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap", "HunterTrap", "WallTrap", "BarrelTrap"]),
    21: (270, "sbend:5:110+wiggle:1", "Boss_3@12",
         ["FrontArrows/SideArrows", "?", "Burst/KnockBack", "FrontArrows/ObstacleRicochet", "SideArrows/ObstacleRicochet", "Burst/?", "AttackRate/VoidArrows", "SideArrows/KnockBack", "AttackDamage/HummingArrows", "IncreseHealth/AttackRate", "HealthRecovery/IncreseHealth"],
         [G4 + "x3", W4 + "+" + G4 + "x2", G4 + "x2+" + W4, W3 + "x2+" + G4, G4 + "x2+" + W4, G4 + "x3", W3 + "+" + G4 + "x2"],
         ["WallTrap", "HunterTrap", "BarrelTrap", "WoodTrap", "SpikesTrap", "BoxTrap", "HunterTrap:-2", "WallTrap", "BarrelTrap", "WoodTrap"]),
}
