"""The environments of the campaign: ground, track and arena colours, sky,
fog and light (written into each level's LevelTheme), and the props that
line the road (templates under assets/Templates/Props, with weights and
scale ranges)."""

THEMES = {
    "meadow": {
        "ground": [0.45, 0.75, 0.35],
        "track": [0.93, 0.8, 0.55],
        "ring": [0.85, 0.7, 0.45],
        "light": {
            "skyColor": [0.55, 0.78, 0.96], "fogColor": [0.55, 0.78, 0.96],
            "fogStartDistance": 35, "fogEndDistance": 95,
            "ambientSkyColor": [0.42, 0.46, 0.55], "ambientGroundColor": [0.26, 0.24, 0.22],
            "sunColor": [0.88, 0.84, 0.76], "sunIntensity": 1,
        },
        # (template, weight, smallest scale, largest scale)
        "props": [("Tree", 5, 1.0, 1.5), ("Bush", 3, 0.8, 1.3), ("Rock", 1, 0.7, 1.2), ("Flowers", 2, 0.9, 1.2)],
        "edge": "Fence",
    },
    "canyon": {
        "ground": [0.83, 0.55, 0.34],
        "track": [0.58, 0.38, 0.25],
        "ring": [0.66, 0.42, 0.28],
        "light": {
            "skyColor": [0.98, 0.82, 0.6], "fogColor": [0.95, 0.76, 0.55],
            "fogStartDistance": 30, "fogEndDistance": 90,
            "ambientSkyColor": [0.5, 0.42, 0.36], "ambientGroundColor": [0.34, 0.22, 0.16],
            "sunColor": [1.0, 0.86, 0.68], "sunIntensity": 1.05,
        },
        "props": [("Mesa", 3, 0.8, 1.6), ("Cactus", 4, 0.8, 1.3), ("RedRock", 3, 0.7, 1.5), ("DeadTree", 1, 0.9, 1.2)],
        "edge": "RedRock",
    },
    "snow": {
        "ground": [0.86, 0.89, 0.96],
        "track": [0.5, 0.55, 0.7],
        "ring": [0.62, 0.68, 0.85],
        "light": {
            "skyColor": [0.36, 0.33, 0.58], "fogColor": [0.5, 0.44, 0.66],
            "fogStartDistance": 25, "fogEndDistance": 80,
            "ambientSkyColor": [0.42, 0.42, 0.62], "ambientGroundColor": [0.3, 0.26, 0.36],
            "sunColor": [1.0, 0.66, 0.5], "sunIntensity": 0.85,
        },
        "props": [("SnowPine", 6, 1.0, 1.6), ("IceRock", 2, 0.7, 1.3), ("Lantern", 1, 1.0, 1.0)],
        "edge": "SnowPine",
    },
    "ruins": {
        "ground": [0.6, 0.56, 0.3],
        "track": [0.62, 0.6, 0.56],
        "ring": [0.5, 0.48, 0.45],
        "light": {
            "skyColor": [0.74, 0.8, 0.78], "fogColor": [0.7, 0.74, 0.7],
            "fogStartDistance": 28, "fogEndDistance": 88,
            "ambientSkyColor": [0.45, 0.46, 0.44], "ambientGroundColor": [0.28, 0.26, 0.2],
            "sunColor": [0.95, 0.85, 0.7], "sunIntensity": 0.95,
        },
        "props": [("Pillar", 3, 0.9, 1.4), ("RuinWall", 3, 0.8, 1.3), ("AutumnTree", 4, 1.0, 1.5), ("Rock", 1, 0.8, 1.3)],
        "edge": "Pillar",
    },
}
