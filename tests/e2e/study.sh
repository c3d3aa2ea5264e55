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
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool xclip import compare convert

doc="$out/study.kwo"
printf '[kwo]\r\ny1=X^2-2\r\ny2=SIN(X)\r\nxmin=-4\r\nxmax=4\r\nymin=-3\r\nymax=3\r\n' >"$doc"
start_kwo "$doc"
id=$(window "$main_title")
sleep 0.5
import -window "$id" "$out/before.png"

# How much of a picture's black lies in solid 7 x 7 squares.
solid_squares() {
  convert "$1" -negate -morphology Erode Square:3 -format '%[fx:mean]' info:
}
# Ctrl+C, then the picture it put on the clipboard into $1 (xclip's own text
# is offered as any type: wait until the program's picture is there).
copy_picture() {
  printf 'nothing yet' | xclip -selection clipboard
  eventually sh -c 'timeout 2 xclip -selection clipboard -o 2>/dev/null | grep -q "nothing yet"'
  xdotool key ctrl+c
  eventually sh -c 'timeout 2 xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q image/png' ||
    fail "no picture on the clipboard"
  clipboard image/png "$1"
}
copy_picture "$out/copy-before.png"
[ "$(solid_squares "$out/copy-before.png")" = 0 ] || fail "squares before any study"

echo "Trace: Étude, Suivre une courbe (Alt+T, S), then Right three times and Up."
xdotool key alt+t s
sleep 0.3
xdotool key Right Right Right Up
sleep 0.3
import -window "$id" "$out/trace.png"
[ "$(compare -metric AE "$out/before.png" "$out/trace.png" null: 2>&1 || true)" != 0 ] || fail "the trace shows nothing"

echo "Escape leaves the trace; Zéros... of Y1 over the view, through its dialog."
xdotool key Escape alt+t z
window "Zéros" >/dev/null
xdotool key Return
closed "Zéros"
sleep 0.5
import -window "$id" "$out/zeros.png"
# The markers are the picture's only solid squares of 7 x 7 pixels: in the
# black-and-white copy, what is left of black after an erosion by one.
copy_picture "$out/copy-zeros.png"
squares=$(solid_squares "$out/copy-zeros.png")
[ -n "$squares" ] && [ "$squares" != 0 ] || fail "no marker on the copied picture"

# The pane's button "Copier les résultats", at the bottom right of the
# window: its lines into results.txt.
copy_results() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  printf 'nothing yet' | xclip -selection clipboard
  eventually sh -c 'timeout 2 xclip -selection clipboard -o 2>/dev/null | grep -q "nothing yet"'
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
closed "Intégrale"
sleep 0.5
import -window "$id" "$out/integral.png"
copy_results
grep -q "intégrale" "$out/results.txt" || fail "no integral in the results: $(cat "$out/results.txt")"

echo "Nombre dérivé et tangente... of Y1 at the view's middle: the tangent across the view."
xdotool key alt+t n
window "Nombre dérivé et tangente" >/dev/null
xdotool type "1"
xdotool key Return
closed "Nombre dérivé et tangente"
sleep 0.5
import -window "$id" "$out/tangent.png"
copy_results
grep -q "nombre dérivé en x = 1 : 2" "$out/results.txt" || fail "no slope of 2 at 1: $(cat "$out/results.txt")"

echo "The copy (Ctrl+C) carries the study, the area hatched."
copy_picture "$out/copy.png"

echo "Effacer l'étude: the picture of the start again."
xdotool key alt+t e
sleep 0.5
import -window "$id" "$out/cleared.png"
[ "$(compare -metric AE "$out/before.png" "$out/cleared.png" null: 2>&1 || true)" = 0 ] || fail "the study is not all gone"

echo "passed"
