#!/usr/bin/env bash
# Usage: scripts/check-install.sh PACKAGE.deb [CACHE-DIR]
# Installs the package into a fresh Debian root made by debootstrap, as a
# user would (apt fetching its dependencies and recommendations from the
# mirror this machine's apt uses), then runs lansui --version and
# lansui-admin --help there.  Skips with a message, and exit status 0, when
# the check cannot be made on this machine: not Debian, no root, no Debian
# mirror in apt's sources, or the mirror does not answer.  CACHE-DIR keeps
# debootstrap's downloads for the next run.
set -euo pipefail

deb="$(realpath "$1")"
cache="${2:-}"
skip() { echo "lansui: install check skipped: $*"; exit 0; }
fail() { echo "lansui: install check FAILED: $*" >&2; exit 1; }

# shellcheck source=/dev/null
. /etc/os-release
[ "${ID:-}" = debian ] && [ -n "${VERSION_CODENAME:-}" ] || skip "this machine is not Debian"
suite="$VERSION_CODENAME"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "debootstrap needs root (or sudo without a password)"
  SUDO="sudo"
fi

# The Debian repositories apt reads here ("URI suite" a line): the release
# itself, its updates and security updates, which the package's dependencies
# were resolved against.
mapfile -t repos < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(ORIGIN)' \
  'Identifier: Packages' | awk '$3 == "Debian" { print $1, $2 }' | sort -u)
mirror="$(printf '%s\n' "${repos[@]}" | awk -v suite="$suite" '$2 == suite { print $1; exit }')"
[ -n "$mirror" ] || skip "apt's sources name no Debian mirror for $suite"

# apt's own settings that the root's apt needs as well (a proxy; date checks
# relaxed for a mirror that serves a fixed snapshot); debootstrap's downloads
# go through the same proxy.
apt_settings="$(apt-config dump | grep -E '^Acquire::(https?::Proxy|Check-Valid-Until|Check-Date) ' || true)"
proxy="$(apt-config dump | sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/p')"
if [ -n "$proxy" ]; then export http_proxy="$proxy"; fi
wget -q --spider --timeout=20 --tries=1 "${mirror%/}/dists/$suite/Release" ||
  skip "the Debian mirror $mirror does not answer"

work="$(mktemp -d)"
root="$work/root"
cleanup() {
  $SUDO umount "$root/proc" 2>/dev/null || true
  $SUDO rm -rf --one-file-system "$work"
}
trap cleanup EXIT

echo "lansui: making a fresh Debian $suite root with debootstrap from $mirror"
if [ -n "$cache" ]; then mkdir -p "$cache"; cache="$(realpath "$cache")"; fi
$SUDO debootstrap --variant=minbase ${cache:+--cache-dir="$cache"} "$suite" "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap"; }

printf 'deb %s main\n' "${repos[@]}" | $SUDO tee "$root/etc/apt/sources.list" >/dev/null
printf '%s\n' "$apt_settings" | $SUDO tee "$root/etc/apt/apt.conf.d/99host" >/dev/null
# No service of an installed package starts inside the root.
printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$root/usr/sbin/policy-rc.d" >/dev/null
$SUDO chmod 755 "$root/usr/sbin/policy-rc.d"
$SUDO mount -t proc proc "$root/proc" 2>/dev/null || true
$SUDO cp "$deb" "$root/tmp/"

inside() { $SUDO chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
echo "lansui: apt install ./$(basename "$deb") in the fresh root"
inside apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update"; }
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; fail "apt-get install"; }

version="$(dpkg-deb -f "$deb" Version)"
# (Qt's notes on stderr about the missing session folders are no failure.)
out="$(inside lansui --version 2>"$work/stderr")" || fail "lansui --version: $(cat "$work/stderr")"
echo "  lansui --version: $out"
case "$out" in *"$version"*) ;; *) fail "lansui --version does not name $version" ;; esac
out="$(inside lansui-admin --help 2>"$work/stderr")" || fail "lansui-admin --help: $(cat "$work/stderr")"
echo "  lansui-admin --help: $(head -n 1 <<<"$out")"
grep -q 'backup' <<<"$out" || fail "lansui-admin --help lists no commands"
echo "lansui: the package installs on a fresh Debian $suite and its programs run"
