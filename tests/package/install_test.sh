#!/usr/bin/env bash
# Makes the Debian package from the build, unpacks it into a temporary root
# and checks what an installation would hold: the programs run from there,
# the desktop entry validates, the icons and the manual are in place.
set -euo pipefail
BUILD_DIR="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD_DIR/CPackConfig.cmake")"
[ -n "$version" ] || fail "no version in CPackConfig.cmake"
(cd "$BUILD_DIR" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$work/out/lansui_${version}_amd64.deb"
[ -f "$deb" ] || fail "no package named $(basename "$deb"): $(ls "$work/out")"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in qt6-translations-l10n fonts-wqy-microhei libsqlcipher libqt6widgets6; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done

root="$work/root"
dpkg -x "$deb" "$root"
for exe in lansui lansui-admin; do
  out="$(HOME="$work" XDG_CONFIG_HOME="$work/config" "$root/usr/bin/$exe" --version)"
  case "$out" in *"$version"*) ;; *) fail "$exe --version printed: $out" ;; esac
done
[ -x "$root/usr/bin/lansui-xls" ] || fail "the .xls helper is missing"
desktop-file-validate "$root/usr/share/applications/lansui.desktop" || fail "desktop entry"
grep -q '^Name\[zh_CN\]=岚穗物品管理软件$' "$root/usr/share/applications/lansui.desktop" ||
  fail "no Chinese name"
for size in 16 24 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/lansui.png" ] || fail "icon $size"
done
[ -f "$root/usr/share/doc/lansui/manual.html" ] || fail "manual"
echo "package $(basename "$deb") installs and runs"
