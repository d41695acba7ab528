#!/usr/bin/env bash
# Installs what the web build needs on top of scripts/setup.sh: Debian's
# Emscripten (it ships a prebuilt library cache, so no download follows).
# Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if dpkg-query -W -f='${Status}' emscripten 2>/dev/null | grep -q "install ok installed"; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "web-setup: installing emscripten"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends emscripten
