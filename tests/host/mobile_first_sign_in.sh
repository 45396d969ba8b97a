#!/usr/bin/env bash
# A new user's first sign-in typed on a virtual display against the local test back end: login,
# domain and password lead to the SMS page, the code to the PIN page, the PIN twice to the last
# set-up page and Enter to the splash, which passes on to the shell; the router's log shows each
# location, and a screenshot of each page from the SMS one on is kept in the folder printed at the end.
#   mobile_first_sign_in.sh <bin dir> <repository root> <xgrab> <screenshot folder>
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  # On the virtual display: start the program, then type as a user would.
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

  fail() {
    echo "$1" >&2
    echo "--- router log:" >&2
    grep 'lumo\.router: location' "$log" >&2 || true
    exit 1
  }
  # Waits until the router logs the given location after those already seen; the splash passes
  # on by itself, so the latest one is not enough.
  seen=0
  reach() {
    for _ in $(seq 1 300); do
      if sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$log" | tail -n +$((seen + 1)) | grep -qxF "$1"; then
        seen=$(sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$log" | grep -nxF "$1" | tail -n1 | cut -d: -f1)
        return 0
      fi
      kill -0 "$mobile" 2>/dev/null || fail "the program ended before reaching $1"
      sleep 0.1
    done
    fail "never reached $1"
  }
  # Typed through the X server's test extension into the focused window: Qt drops keys sent to
  # a window as synthetic events.
  type_text() {
    xdotool type --delay 40 "$1"
  }
  key() {
    xdotool key --delay 40 "$@"
  }
  # Waits until the keyboard focus is on the widget described (the program logs each move of the
  # focus as "<class> in <object name>"): keys typed before a field has the focus are lost.
  focus_on() {
    for _ in $(seq 1 300); do
      sed -n 's/.*lumo\.focus: focus on \(.*\)$/\1/p' "$log" | tail -n1 | grep -qF "$1" && return 0
      kill -0 "$mobile" 2>/dev/null || fail "the program ended before the focus reached $1"
      sleep 0.1
    done
    grep 'lumo\.focus:' "$log" >&2 || true
    fail "the focus never reached $1"
  }

  for _ in $(seq 1 300); do
    grep -q 'lumo.root: first page painted at /login' "$log" && break
    kill -0 "$mobile" 2>/dev/null || fail "the program ended before the sign-in page"
    sleep 0.1
  done
  grep -q 'lumo.root: first page painted at /login' "$log" || fail "the sign-in page was never painted"
  window=$(xdotool search --sync --onlyvisible --pid "$mobile" | head -n1)
  [ -n "$window" ] || fail "no window of the program"
  xdotool windowfocus --sync "$window"
  # The fields take their focus a moment after the first paint.
  focus_on "LoginForm__loginField"

  # Login; Tab to the domain, which opens on Enter and takes the highlighted choice on Enter again.
  type_text "anna.sokolova"
  key Tab
  focus_on "ZanthDropdown LoginForm__dropDownDomain"
  key Return
  focus_on "DropdownMenuLayer"
  key Return
  focus_on "ZanthDropdown LoginForm__dropDownDomain"
  key Tab
  focus_on "LoginForm__passwordField"
  type_text "Sokol#77spring"
  key Return
  reach /login/sms-check
  focus_on "SmsPage__smsCodeField"
  # The screenshots wait out the pages' entrance, which nothing announces; no step waits on them.
  sleep 1
  shoot 1-sms-check "$window" || fail "the SMS page's screenshot failed"
  type_text "482915"
  reach /login/set-pin-code
  focus_on "SetPinPage"
  sleep 1
  shoot 2-set-pin-code "$window" || fail "the set-PIN page's screenshot failed"
  # The page takes the repeated PIN right after the first: no pause between them.
  type_text "13579"
  type_text "13579"
  reach /login/finish-installation
  focus_on "FinishInstallationPage"
  sleep 1
  shoot 3-finish-installation "$window" || fail "the finish page's screenshot failed"
  key Return
  reach /splash
  # The splash holds for at least 3 s, then sends the user on to the shell.
  for _ in $(seq 1 300); do
    after=$(sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$log" | tail -n +$((seen + 1)) | grep -vxF /splash | head -n1 || true)
    [ -n "$after" ] && break
    kill -0 "$mobile" 2>/dev/null || fail "the program ended on the splash"
    sleep 0.1
  done
  [ -n "$after" ] || fail "the splash never passed on"
  echo "after the splash: $after"
  sleep 2
  shoot 4-shell "$window" || fail "the shell's screenshot failed"
  exit 0
fi

bin=$1
root=$2
xgrab=$3
shots=$4
scratch=$(mktemp -d /tmp/lumo-first-sign-in.XXXXXX)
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
# No session bus: with the bus that X would start for it, the keyring asks on screen for a new
# password; without one the PIN is kept for this run only, which is all this run needs.
DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" LUMO_DEPLOYMENT_FILE="$scratch/deployment.json" \
  QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="lumo.router.info=true;lumo.root.info=true;lumo.focus.info=true" \
  "$root/tests/support/with-xvfb.sh" -s "-screen 0 1920x1080x24" \
  bash "$0" --on-display "$bin" "$scratch" "$xgrab" "$shots" || status=$?
routes=$(sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$scratch/mobile.log" | tr '\n' ' ')
echo "locations: $routes"
echo "screenshots: $shots"
if [ "$status" -ne 0 ]; then
  cat "$scratch/mobile.log" >&2
  exit "$status"
fi
# The domain chosen went with the login.
requests=$(curl -s "http://127.0.0.1:$port/_stand/requests?path=/auth/realms/")
if ! grep -q 'anna.sokolova%40go.lumo.test' <<< "$requests"; then
  echo "the sign-in did not send anna.sokolova@go.lumo.test" >&2
  exit 1
fi
