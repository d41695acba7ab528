#!/usr/bin/env bash
# Compile check for the browser: builds the platform-independent libraries
# (engine, render, game) with Emscripten in build/web. Usage: scripts/web-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-setup.sh

# Emscripten's JS tools look for acorn & co. in Debian's node folder.
export NODE_PATH=/usr/share/nodejs
jobs="${FLETCHWAY_JOBS:-$(nproc)}"

emcmake cmake -S . -B build/web -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DFLETCHWAY_TESTS=OFF -DFLETCHWAY_BENCH=OFF -DFLETCHWAY_WEB=ON \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build build/web -j "$jobs" --target engine render game
echo "web-check: engine, render and game compile with Emscripten"
