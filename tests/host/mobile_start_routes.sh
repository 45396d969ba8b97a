#!/usr/bin/env bash
# The program against the local test back end with nothing stored: the router's log shows "/",
# "/messenger" and "/login", in that order, and the root screen paints the sign-in page, which a
# screenshot of the display shows (kept in the folder printed at the end).
#   mobile_start_routes.sh <bin dir> <repository root> <xgrab> <screenshot folder>
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  # On the virtual display: the program, the wait for its first paint, the screenshot.
  shift
  bin=$1
  scratch=$2
  xgrab=$3
  shots=$4
  here=$(cd "$(dirname "$0")" && pwd)
  source "$here/screenshots.sh"
  log="$scratch/mobile.log"
  "$bin/mobile" > "$log" 2>&1 &
  mobile=$!
  trap 'kill "$mobile" 2>/dev/null || true' EXIT
  for _ in $(seq 1 300); do
    grep -q 'lumo.root: first page painted at /login' "$log" && break
    kill -0 "$mobile" 2>/dev/null || break
    sleep 0.1
  done
  grep -q 'lumo.root: first page painted at /login' "$log" || exit 0
  window=$(xdotool search --sync --onlyvisible --pid "$mobile" | head -n1)
  [ -n "$window" ] || { echo "no window of the program" >&2; exit 1; }
  # The page's entrance has settled by then.
  sleep 1
  shoot login "$window"
  exit 0
fi

bin=$1
root=$2
xgrab=$3
shots=$4
scratch=$(mktemp -d /tmp/lumo-start-routes.XXXXXX)
stand_pid=
cleanup() {
  [ -n "$stand_pid" ] && kill "$stand_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
rm -rf "$shots"

"$bin/teststand" > "$scratch/stand.log" 2>&1 &
stand_pid=$!
for _ in $(seq 1 100); do
  grep -q '^teststand port ' "$scratch/stand.log" && break
  sleep 0.1
done
port=$(sed -n 's/^teststand port \([0-9]*\)$/\1/p' "$scratch/stand.log" | head -n1)
[ -n "$port" ] || { echo "the test back end did not start" >&2; cat "$scratch/stand.log" >&2; exit 1; }
"$root/scripts/write-deployment.sh" "$scratch/deployment.json" "http://127.0.0.1:$port"

status=0
# No session bus, so none is started for the display, with a keyring that outlives the run.
DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
  HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" LUMO_DEPLOYMENT_FILE="$scratch/deployment.json" \
  QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="lumo.router.info=true;lumo.root.info=true" \
  "$root/tests/support/with-xvfb.sh" -s "-screen 0 1920x1080x24" \
  bash "$0" --on-display "$bin" "$scratch" "$xgrab" "$shots" || status=$?
echo "screenshots: $shots"
routes=$(sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$scratch/mobile.log" | head -n3 | tr '\n' ' ')
if [ "$routes" != "/ /messenger /login " ]; then
  echo "expected the locations '/ /messenger /login', got '$routes'" >&2
  cat "$scratch/mobile.log" >&2
  exit 1
fi
if ! grep -q 'lumo.root: first page painted at /login' "$scratch/mobile.log"; then
  echo "the sign-in page was never painted" >&2
  cat "$scratch/mobile.log" >&2
  exit 1
fi
echo "locations: $routes"
if [ "$status" -ne 0 ]; then
  echo "the screenshot of the sign-in page failed" >&2
  cat "$scratch/mobile.log" >&2
  exit "$status"
fi
