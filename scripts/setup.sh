#!/usr/bin/env bash
# Shared set-up of ./run, ./test and ./package: install what is missing, then
# configure and build into build/ (or $LANSUI_BUILD_DIR) the named targets, or
# everything when none is named:
#   scripts/setup.sh lansui lansui-admin lansui-xls    (what ./run needs)
#   scripts/setup.sh                                   (what ./test needs)
# LANSUI_PACKAGE=1 makes the package's release build instead (see below); it
# needs a build folder of its own.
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

"$ROOT/scripts/install-packages.sh" "${PACKAGES[@]}"

# Compiler cache keyed on paths relative to the checkout, so that a fresh clone
# or a second work tree reuses what an earlier build compiled.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

CMAKE_ARGS=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${CI:-}" = "true" ]; then CMAKE_ARGS+=(-DLANSUI_WERROR=ON); fi
if [ -n "${LANSUI_SANITIZE:-}" ]; then CMAKE_ARGS+=(-DLANSUI_SANITIZE=ON); fi
if [ -n "${LANSUI_PACKAGE:-}" ]; then
  # The package's build: Debian's hardening flags (stack protector,
  # FORTIFY_SOURCE, RELRO, BIND_NOW; the compiler makes PIE by default) as
  # Debian's own packages get them, and none of the tests, benchmarks or
  # tools.  Its flags differ from a developer build's, so it never shares
  # build/ (nor its compiler-cache entries) with one.  CMake reads no
  # CPPFLAGS: they go with the compiler flags.
  # (Run from the checkout, whose path the flags map to "." in the debug
  # information.)
  flags() { (cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
  CMAKE_ARGS+=(-DLANSUI_BUILD_TESTS=OFF -DLANSUI_BUILD_BENCH=OFF
    "-DCMAKE_C_FLAGS=$(flags CPPFLAGS) $(flags CFLAGS)"
    "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
    # The package holds the three programs only: installing them must not
    # build every other target first.
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
fi

what="${*:-everything}"
shown="${BUILD_DIR#"$PWD"/}"
echo "lansui: configuring $shown"
cmake -S "$ROOT" -B "$BUILD_DIR" "${CMAKE_ARGS[@]}" >/dev/null
if [ ! -f "$BUILD_DIR/.ninja_log" ]; then
  # A first build is long on a small machine: say how long before it starts.
  files="$(ninja -C "$BUILD_DIR" -t commands "${@:-all}" | grep -c -- ' -c ' || true)"
  echo "lansui: first build of $what: $files files to compile, roughly" \
    "$(((files + 19) / 20)) minutes on 2 cores (less when the compiler cache has them)"
fi
echo "lansui: building $what"
if (($#)); then
  cmake --build "$BUILD_DIR" --target "$@"
else
  cmake --build "$BUILD_DIR"
fi
