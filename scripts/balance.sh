#!/usr/bin/env bash
# The balance report: the autoplay bot plays every level on several seeds,
# the default bot and the weak one, in parallel processes, and writes
# docs/balance.md with its charts under docs/balance/.
# Usage: scripts/balance.sh [-j N] [--seeds 1-5] [--levels 1-21] [--weak 0.3] [--give-up 3]
#   -j N: processes at once (default: nproc, or FLETCHWAY_JOBS when set)
# Builds the release preset first (with FLETCHWAY_JOBS jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${FLETCHWAY_JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target fletchway >/dev/null
exec python3 tools/balance/balance.py -j "$jobs" "$@"
