#!/usr/bin/env bash
# Records the regression recordings under tests/app/recordings/ again, one per
# ending, with this build: run it after an intended change of the levels, the
# physics or the play, look at what it prints, and commit the recordings.
#   chest_win:  level 1, the bot wins it at the chest
#   boss_win:   level 3 with start level 20, the bot beats the boss
#   trap_loss:  one tap to start and nothing else: the archer runs down the
#               middle of the road into the traps; the first level (11 first,
#               then 1..21) whose last blow is a trap's, else the first lost
#               after a trap sprang on the archer
# ctest replays each (Replay.<name>) and fails at the first frame and field
# that differ. Builds the release preset first (FLETCHWAY_JOBS jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${FLETCHWAY_JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target fletchway >/dev/null
bin=build/release/app/fletchway
out=tests/app/recordings
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The digest's field names, as this build writes them.
"$bin" --headless --frames 1 --data-dir "$tmp/fields" --record "$tmp/fields.fwrec" 2>/dev/null
fields="$(sed -n 's/^fields //p' "$tmp/fields.fwrec")"

# A data directory holding a progress record.
progress() {
  mkdir -p "$tmp/$1/data"
  printf '%s' "$2" > "$tmp/$1/data/USER_DATA.json"
}
# The ending a recording shows: the last win or lose screen of its digests.
ending() { awk '$1=="d" && ($3=="win" || $3=="lose") {e=$3} END {print e}' "$1"; }

progress chest '{"level":1}'
"$bin" --headless --autoplay --seed 1 --data-dir "$tmp/chest" --until-level 2 --frames 4000 \
  --record "$out/chest_win.fwrec" --log "$tmp/chest.log" 2>/dev/null

progress boss '{"level":3,"playerStartLevel":20}'
"$bin" --headless --autoplay --seed 1 --data-dir "$tmp/boss" --until-level 4 --frames 4000 \
  --record "$out/boss_win.fwrec" --log "$tmp/boss.log" 2>/dev/null

# A finger's tap written as the recording's pointer, played and recorded
# afresh; the levels are tried in turn until one is lost to a trap, and the
# second pass stops a second after the lose screen shows.
tap() {
  local record="{\"level\":$2}"
  printf 'fletchway-recording 1\nbuild %s\nseed 1\nscreen 390 844\nframes %d\n' "$("$bin" --build-identity)" "$1"
  printf 'progress %d\n%s\n' "${#record}" "$record"
  printf 'fields %s\n' "$fields"
  printf 'p 90 1 1 0 195 380\np 91 0 1 1 195 380\nend\n'
}
# The first level (11 first) whose last blow is a trap's, else the first
# lost after running into a trap.
trap_level=""
for pass in last any; do
  for level in 11 $(seq 1 21); do
    tap 4000 "$level" > "$tmp/tap.fwrec"
    "$bin" --headless --replay "$tmp/tap.fwrec" --record "$tmp/trap_long.fwrec" --log "$tmp/trap.log" 2>/dev/null
    if [ "$pass" = last ]; then
      grep -B1 '^round_fail' "$tmp/trap.log" | grep -q 'Trap Use' && trap_level="$level"
    else
      grep -q '^round_fail' "$tmp/trap.log" && grep -q 'Trap Use' "$tmp/trap.log" && trap_level="$level"
    fi
    [ -n "$trap_level" ] && break 2
  done
done
lost="$(awk '$1=="d" && $3=="lose" {print $2; exit}' "$tmp/trap_long.fwrec")"
tap "$(( ${lost:-3939} + 60 ))" "${trap_level:-11}" > "$tmp/tap.fwrec"
"$bin" --headless --replay "$tmp/tap.fwrec" --record "$out/trap_loss.fwrec" --log "$tmp/trap.log" 2>/dev/null
echo "trap_loss: level ${trap_level:-none} ($pass blow a trap's)"

status=0
check() {
  local name="$1" want="$2" got
  got="$(ending "$out/$name.fwrec")"
  printf '%-10s %5d frames, ends on the %s screen\n' "$name" "$(grep -c '^d ' "$out/$name.fwrec")" "${got:-no end}"
  if [ "$got" != "$want" ]; then
    echo "  expected the $want screen: the level changed; pick another case in scripts/record-regressions.sh" >&2
    status=1
  fi
}
check chest_win win
grep -q 'tapping the chest' "$tmp/chest.log" || { echo "  chest_win: the bot never tapped the chest" >&2; status=1; }
check boss_win win
grep -q 'circling the boss' "$tmp/boss.log" || { echo "  boss_win: the bot never fought the boss" >&2; status=1; }
check trap_loss lose
if [ "$pass" = last ]; then
  grep -B1 '^round_fail' "$tmp/trap.log" | grep -q 'Trap Use' || { echo "  trap_loss: the last blow was not a trap's" >&2; status=1; }
else
  grep -q 'Trap Use' "$tmp/trap.log" || { echo "  trap_loss: no trap sprang on the archer" >&2; status=1; }
fi
exit "$status"
