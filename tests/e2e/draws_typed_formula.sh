#!/usr/bin/env bash
# End-to-end test of the real program on a virtual X server: open the
# function-entry dialog with Ctrl+D, type a formula, confirm with Return, and
# look for the first curve's dark blue on a screenshot of the whole screen.
#
# Usage: draws_typed_formula.sh <kwo binary> <folder for the screenshot>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool import convert

shot="$out/kwo-e2e.png"
rm -f "$shot"
start_kwo

window "$main_title" >/dev/null
xdotool key ctrl+d
window "Fonctions à tracer" >/dev/null
xdotool type --delay 30 'SIN(X)*4'
xdotool key Return
# The dialog closes and the window repaints with the curve.
gone "Fonctions à tracer" || { echo "FAILED: the dialog stays open"; exit 1; }
sleep 0.5
import -window root "$shot"

# Pixels of colour 1 (0, 0, 128): a curve across the 500-pixel window has
# hundreds of them.
navy=$(convert "$shot" -alpha off -format %c histogram:info:- |
  awk 'tolower($0) ~ /#000080/ { sub(":", "", $1); n += $1 } END { print n + 0 }')
echo "dark blue pixels: $navy (screenshot $shot)"
[ "$navy" -ge 300 ]
