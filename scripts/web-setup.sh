#!/usr/bin/env bash
# Installs what the web build needs on top of scripts/setup.sh: Debian's
# Emscripten (it ships a prebuilt library cache, so no download follows;
# it brings node and python3, which the page's build and server use) and
# xz-utils to unpack Bullet's source package; qrencode draws the address of
# scripts/serve-web.sh --lan as a QR code. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh emscripten xz-utils qrencode
