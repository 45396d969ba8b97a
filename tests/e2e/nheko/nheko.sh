# Nheko (Debian's package, 0.11.3) on the flow's virtual display, signed in to the stand with a
# password through its own sign-in page, for the flows that set a standard Matrix client beside
# the stand. Sourced after tests/e2e/lib.sh. Nheko writes no log of its pages, so each step waits
# for what the stand records or Nheko logs, and a failure keeps a picture of the screen.

NHEKO_VERSION=0.11.3

# Installs Debian's nheko when it is missing and we may; skips the flow otherwise.
nheko_ensure() {
  if ! command -v nheko > /dev/null; then
    if [ "$(id -u)" -eq 0 ] && command -v apt-get > /dev/null; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nheko > "$E2E_DIR/nheko-install.log" 2>&1 ||
        skip "nheko could not be installed: $(tail -n 3 "$E2E_DIR/nheko-install.log")"
    else
      skip "nheko is not installed (apt-get install nheko)"
    fi
  fi
  local version
  version=$(dpkg-query -W -f='${Version}' nheko 2>/dev/null || true)
  case "$version" in
    "$NHEKO_VERSION"*) ;;
    *) echo "e2e: nheko $version, not $NHEKO_VERSION: the page positions below were taken from $NHEKO_VERSION" ;;
  esac
}

# nheko_shot NAME: the screen as $E2E_DIR/NAME.png (and beside the given shots folder).
nheko_shot() {
  QT_QPA_PLATFORM=xcb "$E2E_BIN/xgrab" --out "$E2E_DIR/$1.png" > /dev/null 2>&1 || true
  if [ -n "${NHEKO_SHOTS:-}" ]; then
    mkdir -p "$NHEKO_SHOTS"
    cp "$E2E_DIR/$1.png" "$NHEKO_SHOTS/$1.png" 2> /dev/null || true
  fi
}

nheko_fail() {
  nheko_shot failure
  echo "--- nheko's log (last 30 lines):" >&2
  tail -n 30 "$NHEKO_LOG" >&2 || true
  fail "$* (the screen: $E2E_DIR/failure.png)"
}

nheko_start() {
  NHEKO_LOG="$E2E_DIR/nheko.log"
  # A profile of the flow's own: Nheko hands a second start to a running instance of the same
  # profile and ends, so flows side by side would meet in one.
  nheko --profile "e2e$$" > "$NHEKO_LOG" 2>&1 &
  NHEKO_PID=$!
  # Minutes on a machine that runs the suite beside it.
  NHEKO_WINDOW=$(timeout 180 xdotool search --sync --onlyvisible --pid "$NHEKO_PID" 2>/dev/null | head -n1) || true
  [ -n "$NHEKO_WINDOW" ] || nheko_fail "no window of nheko"
  wait_until 180 grep -q 'starting nheko' "$NHEKO_LOG" || nheko_fail "nheko did not start"
  # The window manager runs without a configuration and may say so in a dialog, right where the
  # clicks below go.
  wmctrl -c 'Openbox Syntax Error' 2> /dev/null || true
  timeout 10 xdotool windowactivate --sync "$NHEKO_WINDOW" 2>/dev/null || true
}

nheko_stop() {
  [ -n "${NHEKO_PID:-}" ] || return 0
  kill "$NHEKO_PID" 2> /dev/null || true
  wait "$NHEKO_PID" 2> /dev/null || true
  NHEKO_PID=
}

# A click at a point of the window, in the window's own coordinates.
nheko_click() {
  xdotool mousemove --window "$NHEKO_WINDOW" "$1" "$2" click 1
}

# _recorded METHOD PATH_SUFFIX: the stand recorded such a request.
_recorded() {
  stand_get /_stand/requests | jq -e --arg m "$1" --arg p "$2" 'any(.[]; .method == $m and (.path | endswith($p)))' > /dev/null
}

# nheko_sign_in MATRIX_ID PASSWORD: the welcome page's LOGIN, then the Matrix id, the password, a
# device name and the stand's address (the server name has no .well-known), and LOGIN.
nheko_sign_in() {
  # The page comes up a while after the window on a busy machine: the id field only takes text
  # once it is there, and the discovery that follows the id says so in the log.
  local attempt
  for attempt in 1 2 3 4 5 6; do
    nheko_click 613 442
    sleep 1
    nheko_click 533 269
    key ctrl+a
    type_text "$1"
    key Tab
    if wait_until 20 grep -q 'Autodiscovery failed' "$NHEKO_LOG"; then
      break
    fi
    [ "$attempt" -lt 6 ] || nheko_fail "the sign-in page never took the Matrix id"
  done
  nheko_shot nheko-1-discovery
  # The focus is on the password now.
  type_text "$2"
  key Tab
  type_text "nheko-e2e"
  key Tab ctrl+a
  type_text "$STAND_URL"
  key Tab
  wait_until "$E2E_TIMEOUT" _recorded GET /_matrix/client/v3/login || nheko_fail "nheko never asked the stand for its sign-in flows"
  nheko_shot nheko-2-form
  nheko_click 534 513
  wait_until "$E2E_TIMEOUT" _recorded POST /_matrix/client/v3/login || nheko_fail "nheko never signed in"
}

# Nheko offers to set up encryption for a new account: its Cancel.
nheko_dismiss_encryption_setup() {
  nheko_click 1000 562
}

# nheko_wait_rooms [seconds]: until the room list shows rooms with no dialog over it; the offer to
# set up encryption is cancelled whenever it shows. Nheko logs nothing once its list is filled, so
# the screen is read: the list is one colour while it loads.
nheko_wait_rooms() {
  wait_until "${1:-$E2E_TIMEOUT}" _nheko_rooms_shown || nheko_fail "nheko never showed its rooms"
}
_nheko_rooms_shown() {
  # A dialog's title over the content's empty header.
  if _nheko_painted 400,50,260,40; then
    nheko_dismiss_encryption_setup
    return 1
  fi
  # Twice a second apart: a page or a dialog on its way out paints the region for a moment.
  _nheko_painted 50,120,200,440 && sleep 1 && _nheko_painted 50,120,200,440 && ! _nheko_painted 400,50,260,40
}
# _nheko_painted X,Y,W,H: the screen's region holds more than one colour.
_nheko_painted() {
  QT_QPA_PLATFORM=xcb "$E2E_BIN/xgrab" --out "$E2E_DIR/probe.png" --region "$1" --require-nonblank > /dev/null 2>&1
}
