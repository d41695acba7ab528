#!/usr/bin/env bash
# Builds an older revision of the game with today's benchmark programs, for
# the "before" figures of docs/performance.md measured side by side with
# today's build. The revision's sources go to DIR (default
# build/before-src), its build to DIR/build/release. Today's bench/ files
# replace the revision's; the few things they read that the revision lacks
# are added to its copy: the count of the 2D layer's draw calls, and the
# capture's Finish and context (the revision writes each PNG in the call, so
# Finish has nothing to wait for).
# Usage: bench/build-before.sh [REVISION [DIR]]   (default revision 9b21ba0,
# the game before the second round of performance work)
set -euo pipefail
cd "$(dirname "$0")/.."
rev="${1:-9b21ba0}"
dir="${2:-build/before-src}"
case "$dir" in
    build/*) ;;
    *) echo "the sources go under build/ (it is emptied first): $dir" >&2; exit 2 ;;
esac
rm -rf "$dir"
mkdir -p "$dir"
git archive "$rev" | tar -x -C "$dir"
cp bench/*.cpp bench/*.h bench/CMakeLists.txt "$dir/bench/"
python3 - "$dir" <<'EOF'
import re, sys
d = sys.argv[1]
def edit(path, fn):
    p = f"{d}/{path}"
    s = open(p).read()
    t = fn(s)
    open(p, "w").write(t)
edit("render/FrameStats.h", lambda s: s if "drawCalls2D" in s else
     s.replace("    int drawCalls = 0;\n", "    int drawCalls = 0;\n    int drawCalls2D = 0;\n"))
def renderer(s):
    if "drawCalls2D" in s: return s
    for batch in ("_worldUI", "_overlay"):
        s = s.replace(f"    _stats.drawCalls += {batch}.drawCalls();\n",
                      f"    _stats.drawCalls += {batch}.drawCalls();\n    _stats.drawCalls2D += {batch}.drawCalls();\n")
    return s
edit("render/Renderer.cpp", renderer)
def header(s):
    if "bool Finish()" in s: return s
    return s.replace("    int framesWritten() const { return _written; }\n",
                     "    bool Finish() { return true; }\n    int framesWritten() const { return _written; }\n"
                     "    const OffscreenContext* context() const { return _context.get(); }\n")
edit("platform/headless/HeadlessCapture.h", header)
EOF
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-/work}" CCACHE_NOHASHDIR=1
(cd "$dir" && cmake --preset release -DFLETCHWAY_TESTS=OFF >/dev/null &&
 cmake --build build/release -j "${FLETCHWAY_JOBS:-3}" --target fletchway bench_combat bench_level bench_game bench_capture)
echo "built $rev in $dir/build/release"
