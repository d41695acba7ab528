#!/usr/bin/env bash
# The web build as a check: builds the whole phone version with Emscripten
# (scripts/build-web.sh) and fails when any part does not build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
