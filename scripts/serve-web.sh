#!/usr/bin/env bash
# Serves the phone version (build/web).
#   scripts/serve-web.sh [PORT]         this machine only: http://127.0.0.1:PORT/ (default port 8080)
#   scripts/serve-web.sh --lan [PORT]   the machine's network address, to try the game on a phone
#                                       on the same network: prints the address and a QR code of it
# PORT is a whole number from 1 to 65535; anything else stops the script with
# one line and status 2. FW_WEB_ROOT serves another folder than build/web. Python's own web server (Emscripten brings python3
# with it); .wasm and .webmanifest get their proper types. Build first:
# scripts/build-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/serve-web.sh [--lan] [PORT]"
lan=0
port=""
port_given=0
root="${FW_WEB_ROOT:-build/web}"
for arg in "$@"; do
  case "$arg" in
    --lan) lan=1 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "serve-web: unknown option '$arg' ($usage)" >&2; exit 2 ;;
    *)
      if [ "$port_given" = 1 ]; then echo "serve-web: one port only ($usage)" >&2; exit 2; fi
      port="$arg"
      port_given=1 ;;
  esac
done
if [ "$port_given" = 0 ]; then port=8080; fi
# digits only, at most five of them (so the shell's arithmetic cannot
# overflow), and inside the range of a TCP port
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ $((10#$port)) -lt 1 ] || [ $((10#$port)) -gt 65535 ]; then
  echo "serve-web: bad port '$port': give a whole number from 1 to 65535" >&2
  exit 2
fi
port=$((10#$port))

if [ ! -f "$root/index.html" ] || [ ! -f "$root/fletchway.wasm" ]; then
  echo "serve-web: $root has no phone version yet: run scripts/build-web.sh" >&2
  exit 1
fi

host=127.0.0.1
if [ "$lan" = 1 ]; then
  # the address of the interface that the default route leaves by (a UDP
  # socket's connect sends nothing), else the first one the host names
  host="$(python3 -c '
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try:
    s.connect(("10.255.255.255", 9))
    print(s.getsockname()[0])
except OSError:
    pass
' 2>/dev/null || true)"
  if [ -z "$host" ] || [[ "$host" == 127.* ]]; then
    host="$(hostname -I 2>/dev/null | awk '{print $1}')"
  fi
  if [ -z "$host" ]; then
    echo "serve-web: this machine has no network address to serve on" >&2
    exit 1
  fi
fi

url="http://$host:$port/"
if [ "$lan" = 1 ]; then
  echo "serve-web: WARNING: anyone on this network can open $url while this runs"
  if ! command -v qrencode >/dev/null 2>&1; then
    bash scripts/setup.sh qrencode >&2 || true
  fi
  if command -v qrencode >/dev/null 2>&1; then
    echo "serve-web: scan this with the phone's camera:"
    qrencode -t UTF8 -m 2 "$url"
  else
    echo "serve-web: no QR code (qrencode did not install); type the address on the phone"
  fi
  echo "serve-web: over plain http a phone plays the page but does not install it or keep it offline;"
  echo "           for that the phone must reach it as http://127.0.0.1 (e.g. adb reverse tcp:$port tcp:$port)"
fi
echo "serve-web: $url (Ctrl+C stops)"
exec python3 - "$host" "$port" "$root" <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # a rebuilt game is picked up by a reload (and the service worker's
        # script is checked for a new version at each visit)
        self.send_header("Cache-Control", "no-cache")
        # an isolated page gets the browser's fine timer (the frame times
        # it reports are then exact to microseconds)
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass

host, port, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
try:
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=root))
except OSError as e:
    print(f"serve-web: cannot serve on {host}:{port}: {e.strerror or e}", file=sys.stderr)
    sys.exit(1)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
