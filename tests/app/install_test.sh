#!/bin/sh
# Installs everything into an empty prefix and checks what a desktop needs to
# open .kwo files with KWO: the menu entry, the MIME type and its icons, the
# AppStream metadata, the manual pages, and a program that starts from there
# without help.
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
report=$(desktop-file-validate "$entry") && [ -z "$report" ] || fail "desktop-file-validate: $report"
[ -f "$share/icons/hicolor/scalable/apps/kwo.svg" ] || fail "icon not installed"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/kwo.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "not a $size x $size icon: $icon"
done

metainfo=$share/metainfo/org.example.kwo.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || fail "$(appstreamcli validate --no-net "$metainfo")"

# The pages as man shows them, with no warning from the formatter.
for page in man1/kwo.1 man1/zorvel-calc.1 man3/zorvel.3 fr/man3/zorvel.3; do
  [ -f "$share/man/$page.gz" ] || fail "manual page not installed: $page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/$page.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

# The type as the desktop's MIME database sees it once rebuilt.
[ -f "$share/mime/packages/kwo.xml" ] || fail "MIME type not installed"
XDG_DATA_DIRS=$share update-mime-database "$share/mime"
grep -qxF 'application/x-kwo:*.kwo' "$share/mime/globs" || fail "*.kwo is not application/x-kwo"

# The installed program finds the installed library.
QT_QPA_PLATFORM=offscreen "$prefix/bin/kwo" --export-png "$prefix/picture.png" --size 40x30 "$example" ||
  fail "the installed kwo did not run"
[ -s "$prefix/picture.png" ] || fail "the installed kwo wrote no picture"
# At the window's size the picture needs the window's library, installed apart.
QT_QPA_PLATFORM=offscreen "$prefix/bin/kwo" --export-png "$prefix/window-size.png" "$example" ||
  fail "the installed kwo did not find its window's library"
echo ok
