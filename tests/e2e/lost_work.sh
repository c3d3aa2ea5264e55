#!/usr/bin/env bash
# End-to-end test of the user's work on a virtual X server, as the user
# meets each case: Y3 emptied in an older document and saved in place with
# Ctrl+S stays empty; a PNG opened with Ctrl+O is refused with a warning and
# the curves stay; a zoom undone with Ctrl+Z gives the saved view back; Ctrl+Q
# with unsaved changes asks "Enregistrer les modifications de « ... » ?",
# Annuler keeps the window, Enregistrer saves and quits.
#
# Usage: lost_work.sh <kwo binary> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool xclip import convert compare identify

# The value of key $1 in document $2.
key() { tr -d '\r' <"$2" | sed -n "s/^$1=//p"; }

# Whether the paint box on the screen is the picture of document $1 (as
# --export-png draws it at the paint box's size) within 1% of its pixels.
shows() {
  "$kwo" --export-png "$out/expected.png" --size "${WIDTH}x$paint_height" "$1"
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${WIDTH}x$paint_height+$X+$((Y + HEIGHT - paint_height))" +repage "$out/shown.png"
  differ=$(compare -metric AE "$out/shown.png" "$out/expected.png" null: 2>&1 || true)
  [ "${differ%%.*}" -le $((WIDTH * paint_height / 100)) ]
}

doc="$out/ancien.kwo"
printf '; mes courbes\r\n[kwo]\r\ny1=SIN(X)*4\r\ny3=X/2\r\nxmin=-8\r\nxmax=8\r\nymin=-8\r\nymax=8\r\nxgrad=2\r\nygrad=2\r\n' >"$doc"
start_kwo "$doc"
main=$(window "ancien.kwo - KWO")
eval "$(xdotool getwindowgeometry --shell "$main")"
# The paint box fills the window below the menu bar: its height is that of
# the picture that Ctrl+Ins copies.
xdotool key ctrl+Insert
clipboard image/png "$out/copy.png"
paint_height=$(identify -format '%h' "$out/copy.png")

echo "1. Ctrl+D, Y3 emptied: the title shows the unsaved change; Ctrl+S saves in place without y3."
xdotool key ctrl+d
window "Fonctions à tracer" >/dev/null
xdotool key Tab Tab ctrl+a BackSpace Return
closed "Fonctions à tracer"
window "ancien.kwo\\* - KWO" >/dev/null
xdotool key ctrl+s
window "ancien.kwo - KWO" >/dev/null
grep -q '^y3' "$doc" && fail "y3 is still in the file: $(tr -d '\r' <"$doc")"
[ "$(head -c 14 "$doc")" = "; mes courbes"$'\r' ] || fail "the comment is lost: $(head -n 1 "$doc")"
[ "$(key y1 "$doc")" = 'SIN(X)*4' ] || fail "y1 is $(key y1 "$doc")"

echo "2. Ctrl+O on a PNG: a warning, and the curves stay as they were."
convert -size 20x20 xc:red "$out/image.png"
xdotool key ctrl+o
window "Ouvrir un fichier" >/dev/null
xdotool type --delay 20 "$out/image.png"
xdotool key Return
gone "Ouvrir un fichier" || fail "the open dialog stays open"
# The main window is titled after its document: the only "KWO" is the warning.
window KWO >/dev/null
import -window "$(visible KWO | head -n 1)" "$out/warning.png"
xdotool key Return
gone KWO || fail "the warning stays open"
window "ancien.kwo - KWO" >/dev/null
eventually shows "$doc" || fail "the screen is not the document's picture after the PNG ($differ pixels differ)"

echo "3. Three wheel notches, then Ctrl+Z: one step back to the saved view."
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool click 4 click 4 click 4
window "ancien.kwo\\* - KWO" >/dev/null
xdotool key ctrl+z
window "ancien.kwo - KWO" >/dev/null
eventually shows "$doc" || fail "the undone zoom is not the saved view ($differ pixels differ)"

echo "4. A zoom, Ctrl+Q: the question; Annuler keeps the window; Enregistrer saves and quits."
xdotool click 5
window "ancien.kwo\\* - KWO" >/dev/null
xdotool key ctrl+q
window KWO >/dev/null
import -window "$(visible KWO | head -n 1)" "$out/question.png"
xdotool key Escape
gone KWO || fail "the question stays open"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Annuler let the program end"
window "ancien.kwo\\* - KWO" >/dev/null
xdotool key ctrl+q
window KWO >/dev/null
xdotool key Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Enregistrer did not end the program"
wait "$pid" || fail "the program ended with status $?"
awk -v x1="$(key xmin "$doc")" -v x2="$(key xmax "$doc")" 'BEGIN { exit !(x2 - x1 > 16.1) }' ||
  fail "the zoom out was not saved: xmin=$(key xmin "$doc") xmax=$(key xmax "$doc")"
echo "passed (the warning: $out/warning.png, the question: $out/question.png)"
