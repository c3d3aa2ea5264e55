#!/usr/bin/env bash
# End-to-end test of the real program on a virtual X server with a FIFO for
# a document: started with it, the window shows at once (an empty document);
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

window KWO >/dev/null
xdotool key alt+f s
window "Sauver dans un fichier" >/dev/null
xdotool type --delay 20 "$fifo"
xdotool key Return
gone "Sauver dans un fichier" || { echo "FAILED: the save dialog stays open"; exit 1; }
# The message box, titled as the main window: two windows named KWO.
for _ in $(seq 50); do
  [ "$(visible KWO | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(visible KWO | wc -l)" -ge 2 ] || { echo "FAILED: no message for the save onto a FIFO"; exit 1; }
[ -p "$fifo" ] || { echo "FAILED: the FIFO was replaced"; exit 1; }
echo "the window shows, the save onto a FIFO is refused with a message"
