# Window helpers for the end-to-end tests, sourced by them (there is no
# window manager on the virtual X server, so the tests give the focus).

# Ids of the visible windows titled exactly $1. A window that vanishes while
# xdotool looks at it (a dialog building its parts) fails that one look only.
visible() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Waits up to 20 seconds for a visible window titled exactly $1, focuses it
# and prints its id; exits with status 1 when none comes.
window() {
  local id
  for _ in $(seq 200); do
    id=$(visible "$1" | head -n 1)
    if [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "FAILED: no window \"$1\""
  exit 1
}

# Waits up to 5 seconds until no visible window is titled $1 (seen twice).
gone() {
  for _ in $(seq 50); do
    if [ -z "$(visible "$1")" ] && sleep 0.1 && [ -z "$(visible "$1")" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Ends the test with a message.
fail() {
  echo "FAILED: $*"
  exit 1
}

# Waits until the window titled $1 has closed, then gives the main window
# the focus again.
closed() {
  gone "$1" || fail "window \"$1\" still open"
  window KWO >/dev/null
}

# Runs a command until it succeeds, for at most 5 seconds: the program works
# through its events at its own pace.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The clipboard's content as type $1, into file $2.
clipboard() {
  eventually sh -c 'timeout 2 xclip -selection clipboard -o -t "$1" >"$2" 2>/dev/null' - "$1" "$2" ||
    fail "no $1 on the clipboard"
}
