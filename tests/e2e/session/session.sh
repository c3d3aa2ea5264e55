#!/usr/bin/env bash
# End-to-end session of the real program on a virtual X server, driven as a
# user drives it: open a document from the command line and check the
# screenshot; redefine Y1 with Ctrl+D; switch to the table with Ctrl+T, select
# cells and copy them with Ctrl+Ins, then read the clipboard from another
# process; copy the picture in curve mode and read it as image/png; save
# through "&Sauver sous..." by typing the file name, and compare the file.
#
# Usage: session.sh <kwo binary> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/../xwindow.sh" "$@" -- xdotool xclip import convert identify compare

# Number of pixels of colour $2 (#rrggbb) in image $1.
pixels() {
  convert "$1" -alpha off -format %c histogram:info:- |
    awk -v c="$2" 'tolower($0) ~ c { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# Whether a screenshot $1 shows both curves of the document.
shows_curves() {
  import -window root "$1"
  [ "$(pixels "$1" '#000080')" -ge 300 ] && [ "$(pixels "$1" '#800000')" -ge 300 ]
}

# Whether the screen's paint box, black wherever it is not white, matches the
# picture $1 (width $2, height $3) within 1% of its pixels.
screen_matches() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${2}x$3+$X+$((Y + HEIGHT - $3))" +repage \
    -fill black +opaque white "$out/screen-mono.png"
  differ=$(compare -metric AE "$out/screen-mono.png" "$1" null: 2>&1 || true)
  [ "${differ%%.*}" -le $(($2 * $3 / 100)) ]
}

# A document with Y1 = X²/4 and Y2 = SIN(X) (² in OEM code 0xFD), steps of 2,
# the line grid.
doc="$out/start.kwo"
printf '[kwo]\r\ny1=X\375/4\r\ny2=SIN(X)\r\nxmin=-8\r\nxmax=8\r\nymin=-8\r\nymax=8\r\nxgrad=2\r\nygrad=2\r\npoints=0\r\nquadrillage=1\r\ncouleurs=1\r\ntrait gras=0\r\n' >"$doc"

start_kwo "$doc"
main=$(window "$main_title")

echo "1. The document is drawn: Y1 in dark blue, Y2 in dark red."
eventually shows_curves "$out/start.png" || fail "no curves Y1 and Y2 on $out/start.png"

echo "2. Ctrl+D: Y1 becomes X/2."
xdotool key ctrl+d
window "Fonctions à tracer" >/dev/null
xdotool key ctrl+a
xdotool type --delay 30 'X/2'
xdotool key Return
closed "Fonctions à tracer"

echo "3. Ctrl+T, columns X and Y1 of rows 1 to 3 selected, Ctrl+Ins: tab-terminated cells, CR LF."
xdotool key ctrl+t shift+Right shift+Down shift+Down ctrl+Insert
clipboard UTF8_STRING "$out/table.txt"
printf '0\t0\t\r\n2\t1\t\r\n4\t2\t\r\n' >"$out/table.expected"
cmp "$out/table.txt" "$out/table.expected" || fail "table text: $(od -c "$out/table.txt" | head -5)"

echo "4. Ctrl+T back to the curves, Ctrl+Ins: a 1-bit picture of the paint box."
xdotool key ctrl+t ctrl+Insert
clipboard image/png "$out/picture.png"
read -r width height depth < <(identify -format '%w %h %[png:IHDR.bit-depth-orig]\n' "$out/picture.png")
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$depth" = 1 ] || fail "the picture has $depth bits per pixel"
# The paint box fills the window below the menu bar.
[ "$width" = "$WIDTH" ] && [ "$height" -lt "$HEIGHT" ] && [ "$height" -gt $((HEIGHT - 60)) ] ||
  fail "picture ${width}x$height in a window ${WIDTH}x$HEIGHT"
eventually screen_matches "$out/picture.png" "$width" "$height" ||
  fail "picture and screen differ in $differ pixels"

echo "5. \"&Sauver sous...\": the file name typed into the dialog; the file as saved."
xdotool key alt+f s
window "Sauver dans un fichier" >/dev/null
xdotool type --delay 20 "$out/saved.kwo"
xdotool key Return
closed "Sauver dans un fichier"
eventually test -s "$out/saved.kwo" || fail "no file $out/saved.kwo"
printf '[kwo]\r\ny1=X/2\r\ny2=SIN(X)\r\nxmin=-8\r\nxmax=8\r\nymin=-8\r\nymax=8\r\nxgrad=2\r\nygrad=2\r\npoints=0\r\nquadrillage=1\r\ncouleurs=1\r\ntrait gras=0\r\n' >"$out/saved.expected"
cmp "$out/saved.kwo" "$out/saved.expected" || fail "saved file: $(od -c "$out/saved.kwo" | head -8)"

echo "passed"
