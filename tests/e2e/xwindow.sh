# The start of every end-to-end test and its window helpers. Each test is a
# script run as `<script> <kwo binary> <work folder>` that begins with
#   source "<this file>" "$@" -- <the X tools it needs>
# Run so, it checks the tools (exit 77, skipped, when one is missing), makes
# the work folder afresh and runs itself again under a virtual X server of
# its own, with --inside; there the source returns and the test goes on.
# There is no window manager on that server, so the tests give the focus.

e2e_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  e2e_args+=("$1")
  shift
done
[ $# -gt 0 ] && shift
if [ "${e2e_args[2]:-}" != "--inside" ]; then
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
  rm -rf "${e2e_args[1]}"
  mkdir -p "${e2e_args[1]}"
  # The server picks a free display itself and writes its number once it
  # accepts clients (choosing one for it, as xvfb-run -a does, races with
  # any other server starting on the machine).
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"${e2e_args[1]}/display" 2>"${e2e_args[1]}/xvfb.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "${e2e_args[1]}/display" ] && break
    sleep 0.1
  done
  [ -s "${e2e_args[1]}/display" ] || { cat "${e2e_args[1]}/xvfb.log"; echo "FAILED: no X server"; exit 1; }
  status=0
  DISPLAY=:$(cat "${e2e_args[1]}/display") "$0" "${e2e_args[0]}" "${e2e_args[1]}" --inside || status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  exit "$status"
fi
# The program keeps its recent documents in the user's configuration: the
# test's go to its work folder.
export XDG_CONFIG_HOME="${e2e_args[1]}/config"
# No session bus for the program: libdbus would start one for it and keep
# its connection, which LeakSanitizer reports when the program quits.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset e2e_args

# The main window's title: "KWO", or "name.kwo - KWO", with a "*" for
# unsaved changes (a pattern for window and visible).
main_title='(.+ - )?KWO\*?'

# Starts the program under test in the background with the arguments given;
# $pid names it, and it is killed when the test ends.
start_kwo() {
  "$kwo" "$@" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
}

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
  window "$main_title" >/dev/null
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
