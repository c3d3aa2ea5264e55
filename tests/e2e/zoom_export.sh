#!/usr/bin/env bash
# End-to-end test of the window's picture commands on a virtual X server:
# "Exporter l'image..." through its dialog writes the PNG that --export-png
# writes for the same document and size; the mouse wheel over the graph zooms
# about the pointer, the screen shows it, and "Sauver sous..." saves the new
# bounds; "Imprimer..." prints to a PDF file without any printer.
#
# Usage: zoom_export.sh <kwo binary> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool import convert identify compare pdfinfo pdftoppm

# Types file name $2 into the save dialog titled $1 and waits for it to close.
save_through() {
  window "$1" >/dev/null
  xdotool type --delay 20 "$2"
  xdotool key Return
  closed "$1"
}

# The value of key $1 in document $2.
key() { tr -d '\r' <"$2" | sed -n "s/^$1=//p"; }

doc="$out/start.kwo"
printf '[kwo]\r\ny1=SIN(X)*4\r\ny2=X/2\r\nxmin=-8\r\nxmax=8\r\nymin=-8\r\nymax=8\r\nxgrad=2\r\nygrad=2\r\npoints=0\r\nquadrillage=1\r\ncouleurs=1\r\ntrait gras=0\r\n' >"$doc"

start_kwo "$doc"
main=$(window "$main_title")

echo "1. \"Exporter l'image...\": the file name typed into the dialog; the PNG as --export-png writes it."
xdotool key alt+f e
save_through "Exporter l'image" "$out/window"
eventually test -s "$out/window.png" || fail "no file $out/window.png (a name without suffix takes .png)"
read -r width height < <(identify -format '%w %h\n' "$out/window.png")
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$width" = "$WIDTH" ] && [ "$height" -lt "$HEIGHT" ] && [ "$height" -gt $((HEIGHT - 60)) ] ||
  fail "picture ${width}x$height in a window ${WIDTH}x$HEIGHT"
"$kwo" --export-png "$out/command.png" --size "${width}x$height" "$doc"
differ=$(compare -metric AE "$out/window.png" "$out/command.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the window's export and --export-png differ in $differ pixels"

echo "2. Two wheel notches up and one down over world x = -4: one zoom of 1.25 about it."
# The paint box fills the window under the menu bar; its x = 0 is the window's.
xdotool mousemove --sync $((X + width / 4)) $((Y + HEIGHT - height / 2))
xdotool click 4 click 4 click 5
xdotool key alt+f s
save_through "Sauver dans un fichier" "$out/zoomed.kwo"
eventually test -s "$out/zoomed.kwo" || fail "no file $out/zoomed.kwo"
# x from -8 + 4 * 0.2 to 8 - 12 * 0.2; the y range 16 / 1.25.
awk -v x1="$(key xmin "$out/zoomed.kwo")" -v x2="$(key xmax "$out/zoomed.kwo")" \
  -v y1="$(key ymin "$out/zoomed.kwo")" -v y2="$(key ymax "$out/zoomed.kwo")" '
  function near(a, b) { return a - b < 1e-6 && b - a < 1e-6 }
  BEGIN { exit !(near(x1, -7.2) && near(x2, 5.6) && near(y2 - y1, 12.8) && y1 > -8 && y2 < 8) }' ||
  fail "saved bounds: $(tr -d '\r' <"$out/zoomed.kwo" | grep -E '^[xy]m')"
[ "$(key xgrad "$out/zoomed.kwo")" = 2 ] || fail "the x graduation changed"

echo "3. The screen shows the zoomed view: the saved document's picture (its bounds rounded to 8 digits)."
"$kwo" --export-png "$out/zoomed.png" --size "${width}x$height" "$out/zoomed.kwo"
shown() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${width}x$height+$X+$((Y + HEIGHT - height))" +repage "$out/shown.png"
  differ=$(compare -metric AE "$out/shown.png" "$out/zoomed.png" null: 2>&1 || true)
  [ "${differ%%.*}" -le $((width * height / 100)) ]
}
eventually shown || fail "screen and zoomed picture differ in $differ pixels"

echo "4. Ctrl+P, the output file typed into Qt's print dialog: one page with the curves in colour."
xdotool key ctrl+p
window "Imprimer" >/dev/null
# "&Fichier de sortie :" is the field's label, the default button prints.
xdotool key alt+f ctrl+a
xdotool type --delay 20 "$out/printed.pdf"
xdotool key Return
closed "Imprimer"
eventually test -s "$out/printed.pdf" || fail "no file $out/printed.pdf"
pdfinfo "$out/printed.pdf" | grep -q '^Pages: *1$' || fail "printed.pdf: $(pdfinfo "$out/printed.pdf" 2>&1)"
pdftoppm -r 30 -aa no -aaVector no -singlefile -png "$out/printed.pdf" "$out/printed"
navy=$(convert "$out/printed.png" -alpha off -format %c histogram:info:- |
  awk 'tolower($0) ~ /#000080/ { sub(":", "", $1); n += $1 } END { print n + 0 }')
[ "$navy" -ge 100 ] || fail "$navy dark blue pixels on the printed page"

echo "passed"
