#!/usr/bin/env python3
"""Writes a libFuzzer dictionary of the game's JSON vocabulary: every key and
short name found in the assets folder, plus the type and field names that
the code registers, so that mutations get past the parser into the loader."""
import glob
import json
import os
import re
import sys

root = sys.argv[1]
out_path = sys.argv[2]
keys, names = set(), set()


def walk(value):
    if isinstance(value, dict):
        for k, v in value.items():
            keys.add(k)
            walk(v)
    elif isinstance(value, list):
        for v in value:
            walk(v)
    elif isinstance(value, str) and len(value) < 40:
        names.add(value)


for path in glob.glob(os.path.join(root, "assets", "**", "*.json"), recursive=True):
    try:
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    except (OSError, ValueError):
        pass
for path in glob.glob(os.path.join(root, "engine", "**", "*.cpp"), recursive=True) + glob.glob(
        os.path.join(root, "game", "**", "*.cpp"), recursive=True):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    names.update(re.findall(r'FW_REFLECT(?:_ENUM)?\((\w+)', text))
    keys.update(re.findall(r'\.(?:Field|Method)\("(\w+)"', text))


def quoted(token):
    return '"' + token.replace("\\", "\\\\").replace('"', '\\"') + '"'


lines = [quoted(t) for t in ["{", "}", "[", "]", ":", ",", "true", "false", "null", '"#', "-1", "0.5", "1e9"]]
lines += [quoted('"%s"' % k) for k in sorted(keys)]
lines += [quoted('"%s"' % n) for n in sorted(names - keys) if re.fullmatch(r"[\w/ .#-]+", n)]
with open(out_path, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
