#!/usr/bin/env bash
# Builds the phone version into build/web: fletchway.js, .wasm, .data (the
# assets, preloaded) and the page (index.html, manifest, icons).
#   scripts/build-web.sh            set up, fetch Bullet's source once, build
# Debian's Emscripten (scripts/web-setup.sh) compiles the game; Bullet comes
# from Debian's source package (scripts/web-bullet.sh), built from its three
# unity files. scripts/serve-web.sh serves the result.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-setup.sh

# Emscripten's JS tools look for acorn & co. in Debian's node folder.
export NODE_PATH=/usr/share/nodejs
jobs="${FLETCHWAY_JOBS:-$(nproc)}"
bullet_src="$(bash scripts/web-bullet.sh)"

emcmake cmake -S . -B build/web -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DFLETCHWAY_TESTS=OFF -DFLETCHWAY_BENCH=OFF -DFLETCHWAY_WEB=ON \
  "-DFW_WEB_BULLET_SOURCE=$bullet_src" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build build/web -j "$jobs"
for f in fletchway.js fletchway.wasm fletchway.data index.html manifest.webmanifest sw.js; do
  if [ ! -s "build/web/$f" ]; then
    echo "build-web: build/web/$f is missing" >&2
    exit 1
  fi
done
echo "build-web: build/web holds the phone version ($(du -h build/web/fletchway.wasm | cut -f1) wasm, $(du -h build/web/fletchway.data | cut -f1) data)"
