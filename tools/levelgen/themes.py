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
        "ring": [0.92, 0.72, 0.5],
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
        "ground": [0.9, 0.93, 0.98],
        "track": [0.64, 0.6, 0.58],
        "ring": [0.62, 0.68, 0.85],
        "light": {
            "skyColor": [0.68, 0.82, 0.95], "fogColor": [0.8, 0.87, 0.95],
            "fogStartDistance": 30, "fogEndDistance": 90,
            "ambientSkyColor": [0.5, 0.55, 0.66], "ambientGroundColor": [0.32, 0.33, 0.38],
            "sunColor": [0.92, 0.92, 0.95], "sunIntensity": 0.95,
        },
        "props": [("SnowPine", 6, 1.0, 1.6), ("IceRock", 2, 0.7, 1.3), ("Lantern", 1, 1.0, 1.0)],
        "edge": "SnowPine",
    },
    "ruins": {
        "ground": [0.56, 0.6, 0.3],
        "track": [0.74, 0.71, 0.64],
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


def _variant(base, name, **changes):
    """A theme of the same props under another light."""
    out = dict(THEMES[base])
    light = dict(out["light"])
    light.update(changes.pop("light", {}))
    out.update(changes)
    out["light"] = light
    THEMES[name] = out


# The second round of chapters comes back at another time of day.
_variant("meadow", "meadow evening", ground=[0.5, 0.64, 0.3], track=[0.74, 0.64, 0.5], light={
    "skyColor": [0.98, 0.66, 0.45], "fogColor": [0.96, 0.7, 0.52], "fogStartDistance": 30, "fogEndDistance": 90,
    "ambientSkyColor": [0.5, 0.4, 0.4], "ambientGroundColor": [0.3, 0.22, 0.18],
    "sunColor": [1.0, 0.8, 0.62], "sunIntensity": 0.95})
_variant("canyon", "canyon dusk", ground=[0.66, 0.4, 0.32], track=[0.42, 0.27, 0.24], ring=[0.5, 0.3, 0.26], light={
    "skyColor": [0.55, 0.3, 0.42], "fogColor": [0.6, 0.34, 0.4], "fogStartDistance": 28, "fogEndDistance": 85,
    "ambientSkyColor": [0.45, 0.34, 0.45], "ambientGroundColor": [0.3, 0.18, 0.2],
    "sunColor": [1.0, 0.6, 0.45], "sunIntensity": 0.9})
_variant("snow", "snow dusk", ground=[0.84, 0.86, 0.95], track=[0.4, 0.38, 0.5], light={
    "skyColor": [0.36, 0.33, 0.58], "fogColor": [0.5, 0.44, 0.66], "fogStartDistance": 28, "fogEndDistance": 85,
    "ambientSkyColor": [0.5, 0.5, 0.7], "ambientGroundColor": [0.32, 0.28, 0.38],
    "sunColor": [1.0, 0.74, 0.6], "sunIntensity": 0.9})
