#!/usr/bin/env bash
# Builds the phone version and plays it in a touch phone's browser: Debian's
# chromium driven by Playwright's core (tests/e2e: the story of a player,
# installing and offline play, a lost level, the stored progress under
# faults). Screenshots of each screen land in build/e2e-artifacts.
#   scripts/e2e.sh                         build, then run tests/e2e
#   FW_E2E_UPDATE_GOLDENS=1 scripts/e2e.sh rewrite the screens' goldens
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh

extra=(chromium)
# npm comes with some Node installations; Debian's own is a package of its own
command -v npm >/dev/null 2>&1 || extra+=(npm)
bash scripts/setup.sh "${extra[@]}"
(cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error)

rm -rf build/e2e-artifacts
# one file at a time: each drives its own chromium, and two at once would
# halve the frame rate the levels are played at on a 2-core machine
node --test --test-concurrency=1 tests/e2e/*.test.js
echo "e2e: screenshots in build/e2e-artifacts"
