#!/usr/bin/env bash
# scripts/serve-web.sh: a port that is not a whole number from 1 to 65535
# stops it with one line and status 2 (never a traceback); good ports pass
# that check; it serves a folder's page with the game's types; a port that
# is taken is one line too.
#   tests/scripts/serve-web-test.sh
set -uo pipefail
cd "$(dirname "$0")/../.."
serve=scripts/serve-web.sh
scratch="$(mktemp -d "${TEST_TMPDIR:-/tmp}/serve-web.XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# runs the script with FW_WEB_ROOT=$1 and the other arguments; sets status, out, err
run() {
  local root="$1"; shift
  FW_WEB_ROOT="$root" bash "$serve" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
}

# an empty folder: a port that passes the check stops at the missing build (status 1)
empty="$scratch/empty"
mkdir -p "$empty"
for bad in 0 65536 99999 -1 80a 8.5 1e3 0x50 "" " 80" "80 " 999999999999999999999 +80; do
  run "$empty" "$bad"
  if [ "$status" != 2 ]; then fail "port '$bad': status $status, wanted 2"; fi
  if [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] || [ -n "$out" ]; then fail "port '$bad': not one line: $err$out"; fi
  if grep -q Traceback <<<"$err"; then fail "port '$bad': a traceback"; fi
done
run "$empty" --lan 80 81
if [ "$status" != 2 ]; then fail "two ports: status $status, wanted 2"; fi
for good in 1 8080 08080 65535; do
  run "$empty" "$good"
  if [ "$status" != 1 ] || ! grep -q "no phone version" <<<"$err"; then
    fail "port '$good' should pass the check and stop at the missing build: status $status, $err"
  fi
done

# a folder with a page: served on 127.0.0.1 with the wasm's type
site="$scratch/site"
mkdir -p "$site"
echo '<!doctype html><title>t</title>' >"$site/index.html"
printf '\0asm\1\0\0\0' >"$site/fletchway.wasm"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
FW_WEB_ROOT="$site" bash "$serve" "$port" >"$scratch/server-out" 2>&1 </dev/null &
server_pid=$!
type=""
for _ in $(seq 50); do
  type="$(python3 - "$port" <<'PY' 2>/dev/null
import sys, urllib.request
r = urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/fletchway.wasm", timeout=2)
print(r.headers["Content-Type"])
PY
)" && [ -n "$type" ] && break
  sleep 0.1
done
if [ "$type" != "application/wasm" ]; then fail "the served wasm's type is '$type': $(cat "$scratch/server-out")"; fi
grep -q "http://127.0.0.1:$port/" "$scratch/server-out" || fail "the address is not printed: $(cat "$scratch/server-out")"

# the same port again: taken
run "$site" "$port"
if [ "$status" != 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] || grep -q Traceback <<<"$err"; then
  fail "a taken port: status $status, $err"
fi

if [ "$failures" -gt 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "serve-web: all cases hold"
