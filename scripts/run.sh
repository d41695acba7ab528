#!/usr/bin/env bash
# Sets up the machine, builds and runs the game.
#   scripts/run.sh            window when there is a display; otherwise the
#                             bot plays headless for 3600 frames (a minute)
#                             and every 60th frame is saved as a PNG under
#                             out/frames/
#   scripts/run.sh ARGS...    runs fletchway ARGS... (see the README)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release >/dev/null
bin=./build/release/app/fletchway
if [ $# -gt 0 ]; then
  exec "$bin" "$@"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
mkdir -p out/frames
echo "run: no display; the bot plays headless and frames go to out/frames/"
"$bin" --headless --autoplay --frames 3600 --capture out/frames --every 60
