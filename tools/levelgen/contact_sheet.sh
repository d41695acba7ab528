#!/usr/bin/env bash
# One frame of every level, side by side: docs/levels.png. Each level is
# played headless by the autoplay bot from a progress record stored at that
# level, and frame FRAME (default 420, seven seconds in) is drawn through the
# surfaceless EGL capture. Needs a release build and ImageMagick (installed
# through scripts/setup.sh when missing).
# Usage: tools/levelgen/contact_sheet.sh [FRAME] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
frame="${1:-420}"
out="${2:-docs/levels.png}"
bin="${FLETCHWAY_BIN:-./build/release/app/fletchway}"
[ -x "$bin" ] || { echo "contact_sheet: $bin is not built (scripts/build.sh release)" >&2; exit 2; }
[ -x /usr/bin/montage-im6.q16 ] || bash scripts/setup.sh imagemagick
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count=$(ls assets/Levels/Level_*.json | wc -l)
tiles=()
for n in $(seq 1 "$count"); do
  mkdir -p "$work/$n/data"
  echo "{\"level\":$n}" > "$work/$n/data/USER_DATA.json"
  "$bin" --headless --autoplay --seed 1 --frames "$((frame + 1))" --every "$frame" --capture "$work/$n/frames" \
    --data-dir "$work/$n" 2>/dev/null
  theme=$(python3 -c "import json,sys; d=json.load(open('assets/Levels/Level_$n.json')); print(next(c.get('theme','') for c in d['components'] if c['type']=='LevelTheme'))")
  tiles+=(-label "Level $n\n$theme" "$work/$n/frames/frame_$(printf %06d "$frame").png")
done
/usr/bin/montage-im6.q16 -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 14 \
  "${tiles[@]}" -tile 7x -geometry 160x346+3+3 -background "#202024" -fill white -depth 8 "$out"
echo "contact_sheet: wrote $out"
