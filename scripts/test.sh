#!/usr/bin/env bash
# Sets up the machine, builds and runs every test. Usage: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/setup.sh
bash scripts/build.sh "$preset"
export ALSOFT_DRIVERS=null
ctest --preset "$preset" -j "${FLETCHWAY_JOBS:-$(nproc)}"
