#!/usr/bin/env bash
# End-to-end test of the view on a virtual X server: the legend on screen as
# in --export-png; a zoom box (right button, and Ctrl + left button) shows its
# rectangle and Ctrl+0 comes back to the document; a drag of the middle
# button pans; Ctrl+- zooms out about the centre and the graduations follow,
# 20 pixels apart at least, and Ctrl++ brings both back; on a screen of scale 1.5 the window is drawn at
# that ratio. Screenshots stay in the work folder (screen-*.png).
#
# Usage: view.sh <kwo binary> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail

kwo=$1
out=$2
source "$(dirname "$0")/xwindow.sh" "$@" -- xdotool import convert identify compare

# The value of key $1 in document $2.
key() { tr -d '\r' <"$2" | sed -n "s/^$1=//p"; }

# "Sauver sous..." into $1.
save_as() {
  xdotool key alt+f s
  window "Sauver dans un fichier" >/dev/null
  xdotool type --delay 20 "$1"
  xdotool key Return
  closed "Sauver dans un fichier"
  eventually test -s "$1" || fail "no file $1"
}

# The graph as the screen shows it, into $1.
screen() {
  import -window root "$out/root.png"
  convert "$out/root.png" -crop "${width}x$height+$X+$((Y + HEIGHT - height))" +repage "$1"
}

# Whether the screen shows picture $1 (up to a hundredth of its pixels apart).
shows() {
  screen "$out/shown.png"
  differ=$(compare -metric AE "$out/shown.png" "$1" null: 2>&1 || true)
  [ "${differ%%.*}" -le $((width * height / 100)) ]
}

differs() { ! shows "$1"; }

# Presses button $1 at picture point ($2, $3), moves to ($4, $5) and
# releases it there, with the keys $6 held (none when empty).
drag() {
  [ -n "${6:-}" ] && xdotool keydown "$6"
  xdotool mousemove --sync $((X + $2)) $((Y + HEIGHT - height + $3)) mousedown "$1"
  xdotool mousemove --sync $((X + ($2 + $4) / 2)) $((Y + HEIGHT - height + ($3 + $5) / 2))
  xdotool mousemove --sync $((X + $4)) $((Y + HEIGHT - height + $5)) mouseup "$1"
  [ -n "${6:-}" ] && xdotool keyup "$6"
  return 0
}

# Exits unless the bounds saved in $1 are x $2..$3 and y $4..$5, within $6.
expect_bounds() {
  awk -v x1="$(key xmin "$1")" -v x2="$(key xmax "$1")" -v y1="$(key ymin "$1")" -v y2="$(key ymax "$1")" \
    -v a="$2" -v b="$3" -v c="$4" -v d="$5" -v e="$6" '
    function near(p, q) { return p - q < e && q - p < e }
    BEGIN { exit !(near(x1, a) && near(x2, b) && near(y1, c) && near(y2, d)) }' ||
    fail "saved bounds $(tr -d '\r' <"$1" | grep -E '^[xy]m' | tr '\n' ' '), not x $2..$3, y $4..$5"
}

doc="$out/view.kwo"
printf '[kwo]\r\ny1=SIN(X)*4\r\ny2=X/2\r\nxmin=-8\r\nxmax=8\r\nymin=-8\r\nymax=8\r\nxgrad=2\r\nygrad=2\r\nlegende=1\r\n' >"$doc"

start_kwo "$doc"
main=$(window "$main_title")
eval "$(xdotool getwindowgeometry --shell "$main")"
# The paint box fills the window under the menu bar: its size is the
# exported picture's at the window's size.
xdotool key alt+f e
window "Exporter l'image" >/dev/null
xdotool type --delay 20 "$out/window.png"
xdotool key Return
closed "Exporter l'image"
eventually test -s "$out/window.png" || fail "no file $out/window.png"
read -r width height < <(identify -format '%w %h\n' "$out/window.png")

echo "1. The legend on screen, as --export-png draws it."
"$kwo" --export-png "$out/document.png" --size "${width}x$height" "$doc"
eventually shows "$out/document.png" || fail "screen and --export-png differ in $differ pixels"
cp "$out/shown.png" "$out/screen-legend.png"

echo "2. A zoom box with the right button, then Ctrl+0 back to the document."
drag 3 $((width / 4)) $((height / 4)) $((width * 3 / 4)) $((height * 3 / 4))
eventually differs "$out/document.png" || fail "the zoom box changed nothing on screen"
xdotool key ctrl+0
eventually shows "$out/document.png" || fail "after Ctrl+0 the screen differs from the document in $differ pixels"

echo "3. A zoom box with Ctrl + left button shows exactly its rectangle."
drag 1 $((width / 4)) $((height / 4)) $((width * 3 / 4)) $((height * 3 / 4)) ctrl
save_as "$out/box.kwo"
# Pixels to world: x = -8 + px * 16 / width, y = 8 - py * 16 / height.
awk_bounds=$(awk -v w="$width" -v h="$height" 'BEGIN {
  x1 = int(w / 4); x2 = int(w * 3 / 4); y1 = int(h / 4); y2 = int(h * 3 / 4)
  printf "%.9f %.9f %.9f %.9f", -8 + x1 * 16 / w, -8 + x2 * 16 / w, 8 - y2 * 16 / h, 8 - y1 * 16 / h }')
read -r bx1 bx2 by1 by2 <<<"$awk_bounds"
expect_bounds "$out/box.kwo" "$bx1" "$bx2" "$by1" "$by2" 1e-6

echo "4. A drag of the middle button pans: the world follows the pointer."
drag 2 100 100 150 80
save_as "$out/pan.kwo"
read -r px1 px2 py1 py2 < <(awk -v a="$bx1" -v b="$bx2" -v c="$by1" -v d="$by2" -v w="$width" -v h="$height" 'BEGIN {
  dx = -50 * (b - a) / w; dy = -20 * (d - c) / h
  printf "%.9f %.9f %.9f %.9f\n", a + dx, b + dx, c + dy, d + dy }')
expect_bounds "$out/pan.kwo" "$px1" "$px2" "$py1" "$py2" 1e-6

echo "5. Ctrl+- ten times: the view 1.25^10 times as wide; the chosen step 2, too close, gives way."
# Ctrl+0: the bounds last saved, those of pan.kwo.
xdotool key ctrl+0
for _ in $(seq 10); do xdotool key ctrl+minus; done
save_as "$out/out.kwo"
awk -v x1="$(key xmin "$out/out.kwo")" -v x2="$(key xmax "$out/out.kwo")" -v g="$(key xgrad "$out/out.kwo")" \
  -v y1="$(key ymin "$out/out.kwo")" -v y2="$(key ymax "$out/out.kwo")" -v k="$(key ygrad "$out/out.kwo")" \
  -v w="$width" -v h="$height" -v r="$(awk -v a="$px2" -v b="$px1" 'BEGIN { print (a - b) * 1.25 ^ 10 }')" '
  BEGIN { exit !((x2 - x1) - r < 1e-3 && r - (x2 - x1) < 1e-3 && g * w / (x2 - x1) >= 20 && k * h / (y2 - y1) >= 20 && g != 2) }' ||
  fail "after Ctrl+-: $(tr -d '\r' <"$out/out.kwo" | grep -E '^[xy](m|grad)' | tr '\n' ' ')"
"$kwo" --export-png "$out/out.png" --size "${width}x$height" "$out/out.kwo"
eventually shows "$out/out.png" || fail "the zoomed-out screen differs from its document in $differ pixels"
cp "$out/shown.png" "$out/screen-zoomed-out.png"

echo "6. Ctrl++ ten times (the + of the keyboard, with Shift): the view and the chosen step 2 come back."
for _ in $(seq 10); do xdotool key ctrl+plus; done
save_as "$out/back.kwo"
expect_bounds "$out/back.kwo" "$px1" "$px2" "$py1" "$py2" 1e-5
[ "$(key xgrad "$out/back.kwo")" = 2 ] || fail "xgrad $(key xgrad "$out/back.kwo") after zooming back"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "7. At QT_SCALE_FACTOR=1.5 the window is drawn at that ratio."
QT_SCALE_FACTOR=1.5 "$kwo" "$doc" &
pid=$!
main=$(window "$main_title")
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 750 ] || fail "a window $WIDTH pixels wide at 150 %"
sleep 1
import -window root "$out/root.png"
convert "$out/root.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$out/screen-150.png"
echo "passed"
