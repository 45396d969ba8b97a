#!/bin/sh
# Runs a command on a virtual X display of its own: the server picks a free display number itself
# (-displayfd) and tells it back, so tests started side by side never race for one, as
# `xvfb-run -a` does when two of them look for a free number at the same moment.
#   with-xvfb.sh [-s "server options"] command [arguments...]
# The command's exit code is the script's; the server ends with it.
set -eu
options="-screen 0 1920x1080x24"
if [ "${1:-}" = "-s" ]; then
  options=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "with-xvfb: no command" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "with-xvfb: Xvfb not found (Debian: xvfb)" >&2; exit 2; }

dir=$(mktemp -d /tmp/lumo-xvfb.XXXXXX)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# shellcheck disable=SC2086 # the options are words for the server
Xvfb -displayfd 3 -nolisten tcp $options 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The server writes the number once it accepts connections; the limit only ends a broken start.
tries=0
until [ -s "$dir/display" ] && grep -q '^[0-9][0-9]*$' "$dir/display"; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
    echo "with-xvfb: the X server did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
