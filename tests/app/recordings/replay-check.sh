#!/usr/bin/env bash
# Replays one regression recording (ctest runs it): exit 0 when every frame's
# state digest matches. Usage: replay-check.sh FLETCHWAY RECORDING
set -uo pipefail
program="$1"
recording="$2"
"$program" --headless --replay "$recording" --log /dev/null 2>&1 | grep '^replay:'
status="${PIPESTATUS[0]}"
if [ "$status" -ne 0 ]; then
  echo "The recording $(basename "$recording") no longer plays as it was recorded (the line above names the first"
  echo "frame and field that differ). If levels, physics or play changed on purpose, record the regression"
  echo "recordings again with: scripts/record-regressions.sh (then commit tests/app/recordings/)."
fi
exit "$status"
