#!/usr/bin/env bash
# Installs every Debian package the native build, the tests and the benchmarks
# need, plus any package named on the command line. Safe to run again:
# packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libglfw3-dev libgles-dev libegl-dev libgl-dev libgl1-mesa-dri
  xvfb xauth
  libopenal-dev libbullet-dev
  nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libspng-dev
  # OCR: a screens test reads the win screen's numbers back from a frame
  tesseract-ocr tesseract-ocr-eng
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
