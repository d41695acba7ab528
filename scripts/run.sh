#!/usr/bin/env bash
# Sets up the machine, builds and runs the game. Extra arguments go to the
# game, e.g. scripts/run.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release >/dev/null
exec ./build/release/app/fletchway "$@"
