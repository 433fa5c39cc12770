#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR and checks what a desktop and a
# package manager rely on.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$root/bin/zadariv" ] || fail "no executable in bin/"
for page in index grid editor menus files support; do
  [ -f "$root/share/zadariv/help/$page.html" ] || fail "help page $page.html not installed"
done
[ -f "$root/share/icons/hicolor/scalable/apps/zadariv.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$root/share/icons/hicolor/${size}x${size}/apps/zadariv.png" ] || fail "no ${size}x${size} icon"
done
desktop-file-validate "$root/share/applications/zadariv.desktop"
appstreamcli validate --no-net "$root/share/metainfo/zadariv.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net "$root/share/metainfo/zadariv.metainfo.xml"; fail "metainfo does not validate"; }

# The installed copy must find the installed help, not the one in the build tree.
version=$("$root/bin/zadariv" --version)
echo "$version"
grep -qx "help: $root/share/zadariv/help/index.html" <<<"$version" || fail "installed program did not find its installed help"
program_version=$(sed -n '1s/^zadariv //p' <<<"$version")
grep -q "<release version=\"$program_version\"" "$root/share/metainfo/zadariv.metainfo.xml" \
  || fail "the metainfo's release is not the program's version $program_version"
echo "install tree OK"
