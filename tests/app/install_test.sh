#!/bin/sh
# Installs everything into an empty prefix and checks what a desktop needs to
# open .kwo files with KWO: the menu entry, the MIME type and its icon, and a
# program that starts from there without help.
# Usage: install_test.sh CMAKE BUILD_DIR PREFIX EXAMPLE.kwo
set -eu
cmake=$1 build=$2 prefix=$3 example=$4
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
fail() { echo "$*" >&2; exit 1; }

entry=$share/applications/kwo.desktop
[ -f "$entry" ] || fail "not installed: $entry"
for line in 'Type=Application' 'Name=KWO' 'Icon=kwo' 'Exec=kwo %f' 'MimeType=application/x-kwo;'; do
  grep -qxF "$line" "$entry" || fail "kwo.desktop lacks: $line"
done
grep -q '^Comment=.*courbes' "$entry" || fail "kwo.desktop lacks its French comment"
[ -f "$share/icons/hicolor/scalable/apps/kwo.svg" ] || fail "icon not installed"

# The type as the desktop's MIME database sees it once rebuilt.
[ -f "$share/mime/packages/kwo.xml" ] || fail "MIME type not installed"
XDG_DATA_DIRS=$share update-mime-database "$share/mime"
grep -qxF 'application/x-kwo:*.kwo' "$share/mime/globs" || fail "*.kwo is not application/x-kwo"

# The installed program finds the installed library.
QT_QPA_PLATFORM=offscreen "$prefix/bin/kwo" --export-png "$prefix/picture.png" --size 40x30 "$example" ||
  fail "the installed kwo did not run"
[ -s "$prefix/picture.png" ] || fail "the installed kwo wrote no picture"
echo ok
