#!/usr/bin/env bash
# Makes the Debian package from the build, unpacks it into a temporary root
# and checks what an installation would hold: the programs run from there,
# the desktop entry validates, the icons, the manual, the sample sheets, the
# copyright, the changelog and a manual page per program are in place.
# (./package also runs lintian on its package and installs it for real.)
set -euo pipefail
BUILD_DIR="$1"
SOURCE_DIR="$2"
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
doc="$root/usr/share/doc/lansui"
[ -f "$doc/manual.html" ] || fail "manual"
for sample in "$SOURCE_DIR"/docs/samples/*.xlsx; do
  [ -f "$doc/examples/$(basename "$sample")" ] || fail "sample sheet $(basename "$sample")"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "xdg-utils" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# The newest changelog entry is this version's, signed by the package's
# maintainer, who is also the copyright file's contact.
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$doc/copyright" ||
  fail "copyright file"
grep -qxF "Upstream-Contact: $maintainer" "$doc/copyright" || fail "copyright contact is not $maintainer"
gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "changelog.gz"
for field in Version Maintainer; do
  want="$version"; [ "$field" = Maintainer ] && want="$maintainer"
  got="$(dpkg-parsechangelog -l "$work/changelog" -S "$field")"
  [ "$got" = "$want" ] || fail "the newest changelog entry's $field is $got, not $want"
done

# Every program has its page, in English and in Chinese, naming this version.
for exe in "$root"/usr/bin/*; do
  for section in man1 zh_CN/man1; do
    page="$root/usr/share/man/$section/$(basename "$exe").1.gz"
    header="$(gzip -dc "$page" 2>/dev/null | sed -n '/^\.TH /p')"
    case "$header" in *"\"lansui $version\""*) ;; *) fail "no page $section/$(basename "$exe").1.gz for $version" ;; esac
  done
done
echo "package $(basename "$deb") installs and runs"
