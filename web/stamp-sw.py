#!/usr/bin/env python3
"""Writes the phone page's service worker for one build: the template with
its version (the first 16 hex digits of a SHA-256 over the names and the
contents of the files it keeps) and the list of those files.
Usage: stamp-sw.py TEMPLATE OUT DIR FILE...   (FILE names are relative to DIR)"""

import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: stamp-sw.py TEMPLATE OUT DIR FILE...")
    template, out, folder, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            content = f.read()
        digest.update(name.encode() + b"\0" + str(len(content)).encode() + b"\0" + content)
    with open(template, encoding="utf-8") as f:
        text = f.read()
    # the page's folder itself is the address a home-screen start may use
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + names))
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
