#!/bin/sh
# Installs everything into an empty prefix and checks what a desktop needs to
# open .kwo files with KWO (desktop_check.sh: the menu entry, the MIME type,
# the icons, the AppStream metadata, the thumbnailer), the manual pages, and
# a program that starts from there without help.
# Usage: install_test.sh CMAKE BUILD_DIR PREFIX EXAMPLE.kwo
set -eu
cmake=$1 build=$2 prefix=$3 example=$4
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
fail() { echo "$*" >&2; exit 1; }

# The pages as man shows them, with no warning from the formatter.
for page in man1/kwo.1 man1/zorvel-calc.1 man3/zorvel.3 fr/man3/zorvel.3; do
  [ -f "$share/man/$page" ] || fail "manual page not installed: $page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

# The desktop files, with the MIME database rebuilt as the system does.
[ -f "$share/mime/packages/kwo.xml" ] || fail "MIME type not installed"
XDG_DATA_DIRS=$share update-mime-database "$share/mime"
PATH=$prefix/bin:$PATH sh "$(dirname "$0")/desktop_check.sh" "$share" "$example" "$prefix/desktop"

# The installed program finds the installed library.
QT_QPA_PLATFORM=offscreen "$prefix/bin/kwo" --export-png "$prefix/picture.png" --size 40x30 "$example" ||
  fail "the installed kwo did not run"
[ -s "$prefix/picture.png" ] || fail "the installed kwo wrote no picture"
# At the window's size the picture needs the window's library, installed apart.
QT_QPA_PLATFORM=offscreen "$prefix/bin/kwo" --export-png "$prefix/window-size.png" "$example" ||
  fail "the installed kwo did not find its window's library"
echo ok
