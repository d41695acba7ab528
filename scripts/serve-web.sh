#!/usr/bin/env bash
# Serves the phone version (build/web) on this machine only.
#   scripts/serve-web.sh [PORT]     default port 8080; open http://127.0.0.1:PORT/
# Python's own web server (Emscripten brings python3 with it); .wasm and
# .webmanifest get their proper types. Build first: scripts/build-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
if [ ! -f build/web/index.html ] || [ ! -f build/web/fletchway.wasm ]; then
  echo "serve-web: build/web has no phone version yet: run scripts/build-web.sh" >&2
  exit 1
fi
echo "serve-web: http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 - "$port" build/web <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # a rebuilt game is picked up by a reload
        self.send_header("Cache-Control", "no-cache")
        # an isolated page gets the browser's fine timer (the frame times
        # it reports are then exact to microseconds)
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass

port, root = int(sys.argv[1]), sys.argv[2]
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root))
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
