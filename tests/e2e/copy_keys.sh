#!/usr/bin/env bash
# End-to-end test of the copy keys on the real program under a virtual X
# server: in table mode, Ctrl+C puts the selected cells on the clipboard
# exactly as Ctrl+Inser does (tab-terminated cells, CR LF lines), read back
# by another process with xclip; in curve mode Ctrl+C copies the picture.
#
# Usage: copy_keys.sh <kwo binary> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool xclip identify

# Y1 = 2X, x from 0 in steps of 1 (the x graduation).
doc="$out/copy.kwo"
printf '[kwo]\r\ny1=2*X\r\nxgrad=1\r\nygrad=1\r\n' >"$doc"
start_kwo "$doc"
window "$main_title" >/dev/null

printf '0\t0\t\r\n1\t2\t\r\n2\t4\t\r\n' >"$out/expected.txt"
for key in ctrl+c ctrl+Insert; do
  echo "Table mode, rows 1 to 3 of X and Y1 selected, $key: the three lines of two cells."
  printf 'nothing yet' | xclip -selection clipboard
  xdotool key ctrl+t shift+Right shift+Down shift+Down "$key"
  clipboard UTF8_STRING "$out/table.txt"
  cmp "$out/table.txt" "$out/expected.txt" || fail "$key copied: $(od -c "$out/table.txt" | head -5)"
  xdotool key ctrl+t
done

echo "Curve mode, Ctrl+C: a 1-bit picture."
xdotool key ctrl+c
clipboard image/png "$out/picture.png"
[ "$(identify -format '%[png:IHDR.bit-depth-orig]' "$out/picture.png")" = 1 ] || fail "the picture is not 1-bit"

echo "passed"
