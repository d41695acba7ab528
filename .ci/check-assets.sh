#!/usr/bin/env bash
# Checks every template and data asset under assets/ with the built game:
# prints "file: json-path: message" per problem and fails if there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="${FLETCHWAY_BIN:-./build/release/app/fletchway}"
if [ ! -x "$BIN" ]; then
  echo "check-assets: $BIN is not built (cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
exec "$BIN" --check-assets --assets "$PWD/assets"
