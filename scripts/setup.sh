#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, then configure
# and build into build/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LANSUI_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libsqlcipher-dev libxlsxwriter-dev libzip-dev libfreexl-dev libsodium-dev libpq-dev postgresql
  fonts-wqy-microhei fonts-liberation fonts-dejavu-core
  unicode-data
  zbar-tools poppler-utils python3-xlwt python3-openpyxl xvfb xauth
  desktop-file-utils dpkg-dev file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Compiler cache keyed on paths relative to the checkout, so that a fresh clone
# or a second work tree reuses what an earlier build compiled.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

CMAKE_ARGS=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${CI:-}" = "true" ]; then CMAKE_ARGS+=(-DLANSUI_WERROR=ON); fi
if [ -n "${LANSUI_SANITIZE:-}" ]; then CMAKE_ARGS+=(-DLANSUI_SANITIZE=ON); fi

cmake -S "$ROOT" -B "$BUILD_DIR" "${CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR"
