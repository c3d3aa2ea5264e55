#!/usr/bin/env bash
# End-to-end test of the real program on a virtual X server with a FIFO for
# a document: started with it, the window shows at once (the start
# document, with the warning that the FIFO is no file to open);
# "&Sauver sous..." onto it shows "Ne peut écrire dans ..." instead of
# freezing, and the FIFO stays a FIFO.
#
# Usage: fifo_document.sh <kwo binary> <folder for the FIFO>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool

fifo="$out/fifo.kwo"
rm -f "$fifo"
mkfifo "$fifo"
"$kwo" "$fifo" &
pid=$!
# Whatever waits on the FIFO is freed when the test ends.
trap 'kill "$pid" 2>/dev/null || true; exec 3<>"$fifo"; rm -f "$fifo"' EXIT

# Both the window and the warning are titled KWO: the warning is the lower.
two_windows() { [ "$(visible KWO | wc -l)" -ge 2 ]; }
eventually two_windows || fail "no warning for the FIFO opened at the start"
warning=$(for id in $(visible KWO); do
  xdotool getwindowgeometry --shell "$id" | sed -n "s/^HEIGHT=/$id /p"
done | sort -k2 -n | head -n 1 | cut -d' ' -f1)
xdotool windowfocus --sync "$warning" key Return
gone_warning() { [ "$(visible KWO | wc -l)" -eq 1 ]; }
eventually gone_warning || fail "the warning stays open"
window KWO >/dev/null
xdotool key alt+f s
window "Sauver dans un fichier" >/dev/null
xdotool type --delay 20 "$fifo"
xdotool key Return
gone "Sauver dans un fichier" || { echo "FAILED: the save dialog stays open"; exit 1; }
# The message box, titled as the main window: two windows named KWO.
eventually two_windows || fail "no message for the save onto a FIFO"
[ -p "$fifo" ] || { echo "FAILED: the FIFO was replaced"; exit 1; }
echo "the window shows, the save onto a FIFO is refused with a message"
