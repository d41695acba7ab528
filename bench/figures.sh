#!/usr/bin/env bash
# Runs the benchmarks behind docs/performance.md on one build and prints
# their medians, with the machine's load before and after (the figures move
# with the load of a shared machine: compare builds in one run, side by
# side). Usage: bench/figures.sh [BUILD_DIR [REPETITIONS]]
# (default build/release, 5 repetitions). Each program plays the assets folder
# its build was made from; with FW_BENCH_ASSETS=DIR set, bench_level plays
# DIR's level instead (an older build on today's level).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
reps="${2:-5}"
med=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true)
echo "== $build, $(nproc) cores, $(uptime)"
run() {
    local program="$1"; shift
    "$build/bench/$program" "$@" 2>/dev/null | grep '^BM_' | grep -v -E '_(mean|stddev|cv) ' || true
}
run bench_combat "${med[@]}"
run bench_level "${med[@]}"
run bench_game "${med[@]}" --benchmark_filter='BotFrame|GameplayFrameDrawn'
run bench_game --benchmark_filter=TimeToFirstFrame --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run bench_capture --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "== after: $(uptime)"
