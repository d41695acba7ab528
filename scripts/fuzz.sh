#!/usr/bin/env bash
# Runs a libFuzzer target. Usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]
#   TARGET: user_data | template | level | recording | all (each for SECONDS)
# Installs clang's runtime when missing, builds the `fuzz` preset, seeds the
# corpus from the real files, keeps what the fuzzer finds under
# build/fuzz-corpus/TARGET and writes crashes to build/fuzz-artifacts/TARGET/.
# Exits non-zero when a crash, leak or time-out was found.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]}"
seconds="${2:?usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]}"
shift 2
if [ "$target" = all ]; then
  for t in user_data template level recording; do bash "$0" "$t" "$seconds" "$@"; done
  exit 0
fi
case "$target" in user_data|template|level|recording) ;; *) echo "fuzz: unknown target '$target'" >&2; exit 2 ;; esac

bash scripts/setup.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FLETCHWAY_JOBS:-$(nproc)}" >/dev/null

corpus="build/fuzz-corpus/$target"
artifacts="build/fuzz-artifacts/$target/"
mkdir -p "$corpus" "$artifacts"
seeds=()
case "$target" in
  user_data) seeds=(fuzz/seeds/user_data) ;;
  template)  mkdir -p build/fuzz-seeds/template
             find assets -name '*.json' -exec cp {} build/fuzz-seeds/template/ \;
             seeds=(build/fuzz-seeds/template) ;;
  level)     seeds=(assets/Levels) ;;
  recording) seeds=(tests/app/recordings) ;;
esac
# Inputs up to 256 KB: a file nested 100,000 levels deep takes 200 KB (the
# default limit, the size of the largest seed, kept such inputs out).
max_len=(-max_len=262144)
dict=()
if [ "$target" != user_data ] && [ "$target" != recording ] && command -v python3 >/dev/null; then
  python3 fuzz/make_dict.py . build/fuzz-json.dict && dict=(-dict=build/fuzz-json.dict)
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "fuzz: $target for ${seconds}s"
# The committed regressions run first, as part of the start-up corpus.
set +e
"build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "${max_len[@]}" "${dict[@]}" "$@" "$corpus" "${seeds[@]}" "fuzz/regressions/$target" 2>&1 \
  | awk '/^#[0-9]+: cov/ { forked = $0; next }  # -fork=N: its last progress line holds the totals
         /^(#[0-9]+ +(INITED|DONE)|stat::|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)/ { print; fflush() }
         END { if (forked != "") print forked }'
status="${PIPESTATUS[0]}"
set -e
if [ "$status" -ne 0 ]; then
  echo "fuzz: $target found a fault (exit $status); the input is under $artifacts" >&2
  exit 1
fi
