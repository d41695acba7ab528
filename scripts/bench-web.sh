#!/usr/bin/env bash
# Measures the phone version: its download sizes, the time from the page's
# start to its first frame in headless chromium, and the frame rate while
# level 1 is played by touch there, as a ratio to the native headless game
# measured in the same run on the same machine, and what the render scale
# cap saves (a frame's step and drawing with the GPU's work waited for, at
# 1x, at 3x capped and at 3x drawn at full size). Prints a table; the figures also go
# to build/bench-web.json.
#   scripts/bench-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
bash scripts/setup.sh chromium
bash scripts/build.sh release >/dev/null
(cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error)

web=build/web
size() { stat -c %s "$1"; }
gz() { gzip -9 -c "$1" | wc -c; }

# Native: the headless game with the autoplay bot, which is on level 1's
# path from about frame 120 to 900; the per-frame time is the difference of
# the two runs (boot and start-up cancel out), the best of seven each (the
# 780 frames take a few tens of ms, about as much as the boot's spread on
# a busy machine).
now() { date +%s%N; }
native_run() {
  local best="" data_dir start end
  for _ in 1 2 3 4 5 6 7; do
    data_dir="$(mktemp -d)"
    start=$(now)
    ./build/release/app/fletchway --headless --autoplay --frames "$1" --seed 1 --data-dir "$data_dir" 2>/dev/null
    end=$(now)
    rm -rf "$data_dir"
    if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then best=$((end - start)); fi
  done
  echo "$best"
}
native_short=$(native_run 120)
native_long=$(native_run 900)

browser_json="$(node tests/e2e/bench.js)"

# everything a first visit downloads: the program, the data and the page
page_gz=0
for f in $web/index.html $web/manifest.webmanifest $web/sw.js $web/icon-*.png; do page_gz=$((page_gz + $(gz "$f"))); done

python3 - "$browser_json" "$native_short" "$native_long" 780 \
  "$(size $web/fletchway.wasm)" "$(gz $web/fletchway.wasm)" "$(size $web/fletchway.data)" "$(gz $web/fletchway.data)" \
  "$(size $web/fletchway.js)" "$(gz $web/fletchway.js)" "$page_gz" <<'PY'
import json, sys
b = json.loads(sys.argv[1])
short_ns, long_ns, frames = map(int, sys.argv[2:5])
wasm, wasm_gz, data, data_gz, js, js_gz, page_gz = map(int, sys.argv[5:12])
download_gz = wasm_gz + data_gz + js_gz + page_gz
native_ms = max(long_ns - short_ns, 1) / 1e6 / frames
native_fps = 1000.0 / native_ms
mb = lambda n: n / 1e6
out = {
    "wasmBytes": wasm, "wasmGzipBytes": wasm_gz, "dataBytes": data, "dataGzipBytes": data_gz,
    "jsBytes": js, "jsGzipBytes": js_gz, "downloadGzipBytes": download_gz,
    "firstFrameMs": b["firstFrameMs"],
    "nativeHeadlessMsPerFrame": native_ms, "nativeHeadlessFps": native_fps,
    "level1": b["level1"], "renderScale": b["renderScale"],
}
print("sizes")
print(f"  wasm   {mb(wasm):5.2f} MB   gzip {mb(wasm_gz):5.2f} MB   (at most 3 MB)")
print(f"  data   {mb(data):5.2f} MB   gzip {mb(data_gz):5.2f} MB")
print(f"  js     {mb(js):5.2f} MB   gzip {mb(js_gz):5.2f} MB")
print(f"  a first visit's whole download, gzip: {mb(download_gz):5.2f} MB (at most 2 MB; 1 MB = 10^6 bytes)")
ff = b["firstFrameMs"]
print(f"first frame after the page's start: {', '.join(f'{t:.0f}' for t in ff)} ms (median {sorted(ff)[len(ff)//2]:.0f})")
print(f"native headless (no drawing, autoplay): {native_ms:.3f} ms a frame = {native_fps:.0f} fps")
for run in b["level1"]:
    sim_fps = 1000.0 / run["stepMs"] if run["stepMs"] > 0 else 0.0
    run["fpsRatioToNative"] = run["fps"] / native_fps
    run["stepFpsRatioToNative"] = sim_fps / native_fps
    print(f"level 1 in chromium at {run['deviceScaleFactor']}x ({run['outcome']}, {run['frames']} frames in {run['seconds']:.1f} s):"
          f" {run['fps']:.1f} fps = {run['fpsRatioToNative']:.3f} x native;"
          f" step {run['stepMs']:.3f} ms ({run['stepFpsRatioToNative']:.2f} x native's step rate), draw calls {run['renderMs']:.2f} ms")
base = b["renderScale"][0]["frameMs"]
for run in b["renderScale"]:
    run["costRatioTo1x"] = run["frameMs"] / base if base > 0 else 0.0
    print(f"level 1's first seconds at {run['deviceScaleFactor']}x, render scale {run['renderScale']}"
          f" ({run['buffer'][0]}x{run['buffer'][1]} pixels): {run['frameMs']:.2f} ms a frame with the GPU's work,"
          f" {run['costRatioTo1x']:.2f} x the 1x one ({run['fps']:.1f} fps)")
with open("build/bench-web.json", "w") as f:
    json.dump(out, f, indent=2)
PY
