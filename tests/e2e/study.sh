#!/usr/bin/env bash
# End-to-end test of the study on the real program under a virtual X server:
# the trace with its keys (the label gives the traced point), the zeros
# through the menu "Étude" and its dialog (the markers on the screen), the
# results copied with the pane's button and read back with xclip, an
# integral's shaded area and the study cleared. Screenshots are kept in the
# work folder.
#
# Usage: study.sh <kwo binary> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool xclip import compare

doc="$out/study.kwo"
printf '[kwo]\r\ny1=X^2-2\r\ny2=SIN(X)\r\nxmin=-4\r\nxmax=4\r\nymin=-3\r\nymax=3\r\n' >"$doc"
"$kwo" "$doc" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
id=$(window "$main_title")
sleep 0.5
import -window "$id" "$out/before.png"

echo "Trace: Étude, Suivre une courbe (Alt+T, S), then Right three times and Up."
xdotool key alt+t s
sleep 0.3
xdotool key Right Right Right Up
sleep 0.3
import -window "$id" "$out/trace.png"
[ "$(compare -metric AE "$out/before.png" "$out/trace.png" null: 2>&1 || true)" != 0 ] || fail "the trace shows nothing"

echo "Escape leaves the trace; Zéros... on Y2 over the view, through its dialog."
xdotool key Escape alt+t z
window "Zéros" >/dev/null
xdotool key Return
gone "Zéros" || fail "the dialog stays"
sleep 0.5
import -window "$id" "$out/zeros.png"

# The pane's button "Copier les résultats", at the bottom right of the
# window: its lines into results.txt.
copy_results() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  printf 'nothing yet' | xclip -selection clipboard
  xdotool mousemove --window "$id" $((WIDTH - 80)) $((HEIGHT - 20)) click 1
  sleep 0.3
  clipboard UTF8_STRING "$out/results.txt"
}

echo "The results pane's button copies its lines."
copy_results
grep -q "zéro" "$out/results.txt" || fail "no zero in the results: $(cat "$out/results.txt")"
[ "$(grep -c "zéro" "$out/results.txt")" -ge 2 ] || fail "too few zeros: $(cat "$out/results.txt")"

echo "Intégrale... of Y1 over the view: a shaded area."
xdotool key alt+t g
window "Intégrale" >/dev/null
xdotool key Return
sleep 0.5
import -window "$id" "$out/integral.png"
copy_results
grep -q "intégrale" "$out/results.txt" || fail "no integral in the results: $(cat "$out/results.txt")"

echo "Nombre dérivé et tangente... of Y1 at the view's middle: the tangent across the view."
xdotool key alt+t n
window "Nombre dérivé et tangente" >/dev/null
xdotool type "1"
xdotool key Return
sleep 0.5
import -window "$id" "$out/tangent.png"
copy_results
grep -q "nombre dérivé en x = 1 : 2" "$out/results.txt" || fail "no slope of 2 at 1: $(cat "$out/results.txt")"

echo "The copy (Ctrl+C) carries the study, the area hatched."
xdotool key ctrl+c
clipboard image/png "$out/copy.png"

echo "Effacer l'étude: the picture of the start again."
xdotool key alt+t e
sleep 0.5
import -window "$id" "$out/cleared.png"
[ "$(compare -metric AE "$out/before.png" "$out/cleared.png" null: 2>&1 || true)" = 0 ] || fail "the study is not all gone"

echo "passed"
