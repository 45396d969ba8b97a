# The end-to-end suite's one helper library: the real teststand with a state folder and the real
# program on a virtual display with a window manager, a session bus, an unlocked keyring and the
# tests' notification host, each flow in folders, a display and a bus of its own.
#
# A flow is a script that sources this file and calls e2e_main with its body's function:
#
#     source "$(dirname "$0")/lib.sh"
#     flow() {
#       stand_start
#       mobile_start
#       wait_location /login
#       ...
#     }
#     e2e_main flow "$@"   # ctest: bash flow.sh <bin dir> <repository root> <notification host>
#
# Every wait is bounded (E2E_TIMEOUT seconds unless given) and watches the program's log, the
# stand's record of requests or the X server; nothing sleeps for a fixed time to let things happen.
# A failure prints the router's log, the program's and the stand's output.

set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-30}
# ctest takes this exit code as a skipped test.
E2E_SKIP=77

# Fixes of the program that some checks wait for, by name, with what is missing. A check that
# needs one of them (after NAME COMMAND...) is passed over while it is named here, and a flow that
# passed over any ends as skipped, naming them, once everything else in it has passed. Remove an
# entry when its fix is in the tree: its checks run and fail when their fault comes back.
declare -A E2E_PENDING=()
E2E_PASSED_OVER=()

# Where a flow's time went, printed at its end: the phases (X server, window manager, stand, the
# program's window, sign-in, PIN, shell), the widget listings, the waits' polls outside the phases
# and the sleeps, each with its seconds and count; "other" is the rest (the steps themselves).
# Notes go to a file, as most of them are taken inside command substitutions.
_us() {
  echo "${EPOCHREALTIME/./}"
}
# time_note KIND FROM_US: one KIND that began at FROM_US (from _us) and ends now.
time_note() {
  [ -n "${E2E_DIR:-}" ] && [ -f "$E2E_DIR/times" ] || return 0
  echo "$1 $(($(_us) - $2))" >> "$E2E_DIR/times"
}
time_report() {
  [ -n "${E2E_T0:-}" ] && [ -f "$E2E_DIR/times" ] || return 0
  awk -v total="$(($(_us) - E2E_T0))" '
    { if (!($1 in us)) order[++n] = $1; us[$1] += $2; count[$1]++ }
    END { line = sprintf("e2e: time %.1f s:", total / 1e6); rest = total
      for (k in us) rest -= us[k]
      for (i = 1; i <= n; i++) { k = order[i]
        line = line sprintf(" %s %.1f s", k, us[k] / 1e6); if (count[k] > 1) line = line sprintf(" (%d)", count[k]) }
      print line sprintf(" other %.1f s", rest / 1e6) }' "$E2E_DIR/times" >&2
}
# A flow's own sleeps count as such; the waits' polls count apart (wait_until).
sleep() {
  local from
  from=$(_us)
  command sleep "$@"
  time_note sleep "$from"
}

# after FIX COMMAND...: the check, unless FIX is pending.
after() {
  local fix=$1
  shift
  if [ -n "${E2E_PENDING[$fix]:-}" ]; then
    E2E_PASSED_OVER+=("$* (${E2E_PENDING[$fix]})")
    return 0
  fi
  "$@"
}

e2e_main() {
  local body=$1
  shift
  if [ "${1:-}" = "--inside" ]; then
    shift
    E2E_BIN=$1 E2E_ROOT=$2 E2E_DIR=$3
    e2e_inside "$body"
    return
  fi
  local bin=$1 root=$2 host=$3
  local name
  name=$(basename "$0" .sh)
  local dir
  dir=$(mktemp -d "/tmp/lumo-e2e-$name.XXXXXX")
  mkdir -p "$dir/home" "$dir/runtime" "$dir/config" "$dir/data" "$dir/cache" "$dir/stand"
  chmod 700 "$dir/runtime"
  # A flow that begins signed in starts from its own copy of the profile that the run signed in
  # once (profile/signed_in_profile.sh): the program's folders, the keyring it wrote its secrets
  # to and the stand's state that issued the tokens. All of it is in place before the keyring and
  # the stand start, which read it only then.
  local from_profile=0
  if [ -n "${LUMO_E2E_PROFILE:-}" ] && [ -d "$LUMO_E2E_PROFILE/stand" ]; then
    cp -a "$LUMO_E2E_PROFILE/." "$dir/"
    from_profile=1
  fi
  local status=0
  # No bus from outside: the flow's own, started here, holds the keyring and the notification host.
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" \
    XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache" QT_QPA_PLATFORM=xcb E2E_FROM_PROFILE="$from_profile" \
    dbus-run-session -- "$host" -- bash "$0" --inside "$bin" "$root" "$dir" || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq "$E2E_SKIP" ] || [ -n "${E2E_KEEP:-}" ]; then
    [ -n "${E2E_KEEP:-}" ] && echo "e2e: the flow's folder is kept: $dir"
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$dir"
  else
    echo "e2e: the flow's folder is kept for a look: $dir" >&2
  fi
  return "$status"
}

e2e_inside() {
  STAND_PID= MOBILE_PID= WM_PID= XVFB_PID=
  MOBILE_RUN=0
  E2E_T0=$(_us)
  : > "$E2E_DIR/times"
  # E2E_TRACE=FILE: every command of the flow with its time, to find where one spends it.
  if [ -n "${E2E_TRACE:-}" ]; then
    exec {E2E_TRACE_FD}>> "$E2E_TRACE"
    BASH_XTRACEFD=$E2E_TRACE_FD
    PS4='+ ${EPOCHREALTIME} ${BASH_SOURCE[0]##*/}:${LINENO} '
    set -x
  fi
  trap e2e_cleanup EXIT
  # A command that fails outside a check ends the flow under set -e; say which, as fail would.
  set -E
  trap '[ "$BASHPID" != "$$" ] || echo "e2e FAILED: \"$BASH_COMMAND\" failed (line $LINENO of ${BASH_SOURCE[0]##*/})" >&2' ERR
  x_start
  time_note x_server "$E2E_T0"
  # The keyring is unlocked without a prompt and lives in the flow's data folder, so it outlasts a
  # restart of the program.
  eval "$(printf 'e2e-keyring' | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  local wm_from
  wm_from=$(_us)
  wm_start
  time_note window_manager "$wm_from"
  "$1"
  if [ "${#E2E_PASSED_OVER[@]}" -gt 0 ]; then
    printf 'e2e: passed over, waiting for a fix: %s\n' "${E2E_PASSED_OVER[@]}"
    skip "$(basename "$0" .sh) passed all but the checks above"
  fi
  echo "e2e: $(basename "$0" .sh) passed"
}

e2e_cleanup() {
  local status=$?
  time_report
  [ -n "$MOBILE_PID" ] && kill "$MOBILE_PID" 2>/dev/null || true
  # A standard client that a flow set beside the program (tests/e2e/nheko/).
  [ -n "${NHEKO_PID:-}" ] && kill "$NHEKO_PID" 2>/dev/null || true
  [ -n "$STAND_PID" ] && kill "$STAND_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  exit "$status"
}

fail() {
  echo "e2e FAILED: $*" >&2
  if [ -n "${MOBILE_LOG:-}" ] && [ -f "$MOBILE_LOG" ]; then
    echo "--- router log of run $MOBILE_RUN:" >&2
    grep 'lumo\.router: location' "$MOBILE_LOG" >&2 || true
    echo "--- the program's output (last 80 lines):" >&2
    tail -n 80 "$MOBILE_LOG" >&2 || true
  fi
  if [ -f "$E2E_DIR/stand.log" ]; then
    echo "--- the stand's output:" >&2
    tail -n 40 "$E2E_DIR/stand.log" >&2 || true
  fi
  exit 1
}

# Marks the flow as waiting for a change that is not in this tree yet; ctest shows it skipped.
skip() {
  echo "e2e SKIPPED: $*"
  exit "$E2E_SKIP"
}

# Runs the command until it succeeds, for at most the given seconds; false when it never did.
# The command is a check of a log, the stand's record or the X server: each is polled, none waited
# for blindly.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  while ! "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    command sleep 0.1
    # A phase's polls are its own time.
    [ -n "${E2E_PHASE:-}" ] || [ ! -f "${E2E_DIR:-/nonexistent}/times" ] || echo "poll 100000" >> "$E2E_DIR/times"
  done
}

# Every call of xdotool goes through here, for two faults a flow would meet at random:
# - "mousemove --sync X Y" waits for a motion, and a pointer already standing there makes none: it
#   gives up only after 15 s, and then runs the commands chained after the move. A move to where
#   the pointer stands drops its --sync.
# - A left click at about where the last one was and sooner than the platform's double-click
#   interval reaches the program as the second half of a double click (a page that just opened
#   under the pointer takes no such press): it comes after the interval, as a user's next click
#   does.
xdotool() {
  local x y at rest=() sync=0 left=0
  if [ "${1:-}" = mousemove ]; then
    [ "${2:-}" = --sync ] && sync=1
    x=${*:2+sync:1} y=${*:3+sync:1}
    if [[ $x =~ ^[0-9]+$ && $y =~ ^[0-9]+$ ]]; then
      rest=("${@:4+sync}")
    else
      x= y= sync=0
    fi
  elif [ "${1:-}" = click ]; then
    rest=("$@")
  fi
  [ "${#rest[@]}" -gt 0 ] && [ "${rest[0]}" = click ] && [ "${rest[-1]}" = 1 ] && left=1
  if [ "$sync" = 1 ] || [ "$left" = 1 ]; then
    at=$(command xdotool getmouselocation | awk '{ print substr($1, 3), substr($2, 3) }')
    [ -n "${x:-}" ] || { x=${at% *} y=${at#* }; }
  fi
  [ "$left" = 1 ] && _after_double_click_interval "$x" "$y"
  if [ "$sync" = 1 ] && [ "$at" = "$x $y" ]; then
    command xdotool mousemove "${@:3}"
  else
    command xdotool "$@"
  fi
  [ "$left" = 1 ] && LAST_CLICK="$x $y $(now_ms)"
  return 0
}
_after_double_click_interval() {
  local now last_x last_y last_ms
  [ -n "${LAST_CLICK:-}" ] || return 0
  now=$(now_ms)
  read -r last_x last_y last_ms <<< "$LAST_CLICK"
  if [ $(( ($1 - last_x) ** 2 + ($2 - last_y) ** 2 )) -le 100 ] && [ $((now - last_ms)) -lt 600 ]; then
    sleep "0.$(printf '%03d' $((600 - (now - last_ms))))"
  fi
}

# --- the display and the window manager

# The X server picks a free display itself and says which once it takes clients: flows started side
# by side never race for one.
x_start() {
  local attempt E2E_PHASE=1
  for attempt in 1 2 3; do
    : > "$E2E_DIR/display"
    # No reset when the last client leaves: a client connecting while the server resets can be
    # turned away, and the check below is such a last client just before the window manager.
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5> "$E2E_DIR/display" > "$E2E_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 20 test -s "$E2E_DIR/display" || fail "the X server did not start: $(cat "$E2E_DIR/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
    # A server that another one, just ending on the same number, left without its socket names a
    # display no client can open: seen among many servers starting and ending side by side.
    wait_until 5 _x_opens && return 0
    echo "e2e: the X server named $DISPLAY, which cannot be opened: another one (attempt $attempt)" >&2
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  fail "no X server that could be opened: $(tail -n 3 "$E2E_DIR/xvfb.log" | tr '\n' ' ')"
}

_x_opens() {
  xprop -root -display "$DISPLAY" > /dev/null 2>&1
}

wm_start() {
  local attempt E2E_PHASE=1
  # Seen with many X servers starting side by side: the window manager could not open the display
  # the server named and a moment ago took a client. It tries again on the same server, then on a
  # new one, before the flow gives up.
  for attempt in 1 2 3 4; do
    if [ "$attempt" -eq 4 ]; then
      echo "e2e: the window manager could not open $DISPLAY: a new X server" >&2
      kill "$XVFB_PID" 2>/dev/null || true
      wait "$XVFB_PID" 2>/dev/null || true
      x_start
    fi
    openbox --sm-disable --config-file /dev/null > "$E2E_DIR/wm.log" 2>&1 &
    WM_PID=$!
    wait_until 20 _wm_up_or_gone || true
    wm_ready && return 0
    kill -0 "$WM_PID" 2>/dev/null && break
    grep -q 'Failed to open the display' "$E2E_DIR/wm.log" || break
    wait "$WM_PID" 2>/dev/null || true
    echo "e2e: the window manager could not open $DISPLAY (attempt $attempt; the server $(_x_opens && echo takes || echo refuses) a client now)" >&2
    sleep 0.5
  done
  fail "the window manager did not come up: $(tail -n 3 "$E2E_DIR/wm.log" | tr '\n' ' ')"
}
_wm_up_or_gone() {
  wm_ready || ! kill -0 "$WM_PID" 2>/dev/null
}

wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# --- the stand

# stand_start [port]: the stand on its state folder; the same port again when given.
stand_start() {
  local port=${1:-0} from E2E_PHASE=1
  from=$(_us)
  : > "$E2E_DIR/stand.out"
  # In the program's zone (mobile_start): a stand in the caller's would date its "today" otherwise.
  TZ=UTC "$E2E_BIN/teststand" --port "$port" --state "$E2E_DIR/stand" > "$E2E_DIR/stand.out" 2>> "$E2E_DIR/stand.log" &
  STAND_PID=$!
  wait_until 20 grep -q '^teststand port ' "$E2E_DIR/stand.out" || fail "the stand did not start"
  STAND_PORT=$(sed -n 's/^teststand port \([0-9]*\)$/\1/p' "$E2E_DIR/stand.out")
  STAND_URL="http://127.0.0.1:$STAND_PORT"
  # A fresh profile counts as an update, so the story about the version would stand between the
  # splash and every flow's first page: only a flow that sets E2E_APP_UPDATE_STORY=1 meets it.
  if [ "${E2E_APP_UPDATE_STORY:-0}" != 1 ]; then
    curl -sf --max-time 10 -X DELETE "$STAND_URL/_stand/content/app-update-stories" > /dev/null ||
      fail "the stand kept the stories of the app's update"
  fi
  if [ ! -f "$E2E_DIR/deployment.json" ]; then
    "$E2E_ROOT/scripts/write-deployment.sh" "$E2E_DIR/deployment.json" "$STAND_URL"
  fi
  time_note stand "$from"
}

stand_stop() {
  [ -n "$STAND_PID" ] || return 0
  kill "$STAND_PID"
  wait "$STAND_PID" || fail "the stand did not stop cleanly"
  STAND_PID=
}

# The same stand again, on its state folder and its port.
stand_restart() {
  local port=$STAND_PORT restored
  # A stand that began from the signed-in profile said so once already: this start must say it again.
  restored=$(grep -c 'state restored' "$E2E_DIR/stand.log" || true)
  stand_stop
  stand_start "$port"
  [ "$(grep -c 'state restored' "$E2E_DIR/stand.log" || true)" -gt "$restored" ] ||
    fail "the stand did not restore its state"
}

# stand_get PATH: the body of a GET (control routes included).
stand_get() {
  curl -sf --max-time 10 "$STAND_URL$1"
}

# stand_post PATH JSON
stand_post() {
  curl -sf --max-time 10 -X POST -H 'Content-Type: application/json' --data "$2" "$STAND_URL$1"
}

# last_bearer PATH_PREFIX: the Authorization header of the program's latest request under the prefix.
last_bearer() {
  stand_get "/_stand/requests?path=$1" |
    jq -r '[.[].headers[] | select((.name | ascii_downcase) == "authorization") | .value] | last // empty'
}

# stand_accepts BEARER: the stand (restarted or not) still takes the token on a Matrix call.
stand_accepts() {
  local status
  status=$(curl -s -o /dev/null -w '%{http_code}' --max-time 10 -H "Authorization: $1" \
    "$STAND_URL/_matrix/client/v3/account/whoami")
  [ "$status" = 200 ] || fail "the stand refuses the program's token after its restart ($status)"
}

# requests PATH_PREFIX: the stand's record of requests under the prefix, as JSON lines
# {"id", "path", "query", "ms"} in order.
requests() {
  stand_get "/_stand/requests?path=$1" |
    jq -c '.[] | {id, path, query, ms: .receivedMs}'
}

request_count() {
  requests "$1" | wc -l
}

# wait_requests PATH_PREFIX COUNT [seconds]: until the stand recorded at least COUNT of them.
wait_requests() {
  wait_until "${3:-$E2E_TIMEOUT}" _has_requests "$1" "$2"
}
_has_requests() {
  [ "$(request_count "$1")" -ge "$2" ]
}

# stand_room CREATOR NAME MEMBER...: a room on the stand's homeserver; prints its id.
stand_room() {
  local creator=$1 name=$2
  shift 2
  local members
  members=$(printf '%s\n' "$@" | jq -R . | jq -sc .)
  stand_post /_stand/homeserver/rooms \
    "$(jq -nc --arg c "$creator" --arg n "$name" --argjson m "$members" '{creator: $c, name: $n, members: $m}')" |
    jq -r .room_id
}

# stand_send SENDER ROOM TEXT: a text message as any user, through the control API; prints its id.
stand_send() {
  stand_post /_stand/homeserver/send \
    "$(jq -nc --arg s "$1" --arg r "$2" --arg b "$3" \
        '{sender: $s, roomId: $r, type: "m.room.message", content: {msgtype: "m.text", body: $b}}')" |
    jq -r .event_id
}

# syncs: the program's /sync requests as the stand recorded them, JSON lines in order.
syncs() {
  requests /_matrix/client/ | jq -c 'select(.path | endswith("/sync"))'
}

# wait_syncs COUNT [seconds]
wait_syncs() {
  wait_until "${2:-$E2E_TIMEOUT}" _has_syncs "$1" || fail "fewer than $1 /sync requests reached the stand"
}
_has_syncs() {
  [ "$(syncs | wc -l)" -ge "$1" ]
}

now_ms() {
  date +%s%3N
}

# --- the program

# mobile_start: the real program with the router's and the root screen's logs on.
mobile_start() {
  local from E2E_PHASE=1
  from=$(_us)
  MOBILE_RUN=$((MOBILE_RUN + 1))
  MOBILE_LOG="$E2E_DIR/mobile-$MOBILE_RUN.log"
  SEEN=0
  FOCUS_FROM=1
  # Times in UTC to the millisecond, to set beside the stand's record.
  LUMO_DEPLOYMENT_FILE="$E2E_DIR/deployment.json" TZ=UTC \
    QT_MESSAGE_PATTERN='%{time yyyy-MM-dd HH:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}' \
    QT_LOGGING_RULES="lumo.router.info=true;lumo.root.info=true;lumo.focus.info=true;lumo.messenger.rooms.info=true;${E2E_LOGGING:-}" \
    "$E2E_BIN/mobile" > "$MOBILE_LOG" 2>&1 &
  MOBILE_PID=$!
  WINDOW=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --pid "$MOBILE_PID" 2>/dev/null | head -n1) ||
    true
  [ -n "$WINDOW" ] || fail "no window of the program"
  window_focus
  time_note program_window "$from"
}

window_focus() {
  timeout 10 xdotool windowactivate --sync "$WINDOW" 2>/dev/null ||
    timeout 10 xdotool windowfocus --sync "$WINDOW" || fail "the window never took the focus"
}

locations() {
  sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$MOBILE_LOG"
}

# route_command COMMAND: one line to the program's route control.
route_command() {
  timeout 10 bash -c 'printf "%s\n" "$1" > "$2"' _ "$1" "$E2E_DIR/routes.fifo" ||
    fail "the program took no route command"
}

# widgets [NAME]: the program's shown widgets with semantic ids (or of that object name), one
# line each, as of now.
widgets() {
  local before from lines
  from=$(_us)
  before=$(grep -c 'lumo\.debug\.routes: widgets end' "$MOBILE_LOG" || true)
  lines=$(wc -l < "$MOBILE_LOG")
  route_command "widgets${1:+ $1}"
  log_line_after "$lines" 'lumo\.debug\.routes: widgets end' 10 || fail "the program never listed its widgets"
  awk -v n="$before" '/lumo\.debug\.routes: widgets end/ { seen++; next }
    seen == n && /lumo\.debug\.routes: widget / { sub(/.*lumo\.debug\.routes: widget /, ""); print }' "$MOBILE_LOG"
  time_note listing "$from"
}
# log_line_after LINES REGEX SECONDS: until the program's log has a line matching REGEX after its
# first LINES lines. The log is followed as it grows (tail -f wakes on each write), so an answer
# of the program is taken the moment it is written: a flow asks for hundreds of listings, and a poll
# would add its interval to each. The follower is not waited for: once it wrote the line it would
# stay until the log's next write or its second's check, and the program may write nothing more.
log_line_after() {
  local line
  while IFS= read -r line; do
    [[ $line =~ $2 ]] && return 0
  done < <(timeout "$3" tail -s 0.02 -n +$(($1 + 1)) -f "$MOBILE_LOG" 2>/dev/null)
  return 1
}

# at ID [TEXT]: "x y" of the first shown widget with that semantic id or object name (and that text).
# The program lists only the widgets of that name: its log lets out about 12 KB a second and holds
# the rest for the next second, and a listing of every widget of a full page is more than that.
# The awk scripts read the whole list: one that left early would end the listing with SIGPIPE,
# which pipefail turns into a failed step.
at() {
  widgets "$1" | awk -v id="$1" -v want="${2:-}" '
    !found && $1 == id { text = substr($0, index($0, "text=") + 5)
      if (want == "" || text == want) {
        for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1; break } } }'
}

# _widget_shown ID: a widget with that semantic id or object name shows.
_widget_shown() {
  [ -n "$(at "$1")" ]
}
_widget_gone() {
  ! _widget_shown "$1"
}
# _at_shown ID [TEXT]: a widget with that semantic id or object name (and that text) shows.
_at_shown() {
  [ -n "$(at "$1" "${2:-}")" ]
}
# click_at ID [TEXT]: a click on the first shown widget with that id (and that text).
click_at() {
  local xy
  xy=$(at "$1" "${2:-}")
  [ -n "$xy" ] || fail "nothing $1 ${2:-} to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}
# click_point X Y: a click there (after the double-click interval when near the last one: xdotool).
click_point() {
  pointer_to "$1" "$2"
  xdotool click 1
}
# click_widget_point ID: click_widget through click_point.
click_widget_point() {
  local xy
  xy=$(at "$1")
  [ -n "$xy" ] || fail "no $1 to click"
  click_point "${xy% *}" "${xy#* }"
}
# settled_at ID [TEXT]: "x y" of the widget once two listings in a row find it at the same place
# (or where the last one found it, after five seconds of moving); nothing when it never shows. A
# listing waits for the pages to rest, not for a sheet or panel sliding in over them.
settled_at() {
  local xy before=
  for _ in $(seq 50); do
    xy=$(at "$1" "${2:-}")
    [ -n "$xy" ] && [ "$xy" = "$before" ] && break
    before=$xy
    sleep 0.1
  done
  echo "$xy"
}
# click_settled ID [TEXT]: click_at once the widget stands still: a sheet sliding in moves its
# entries under a click aimed at where they were listed.
click_settled() {
  local xy
  xy=$(settled_at "$1" "${2:-}")
  [ -n "$xy" ] || fail "nothing $1 ${2:-} to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}
# click_to_focus ID PATTERN: a click on the widget, then until the program says a widget matching
# PATTERN (as wait_focus) holds the keyboard, which it may have held already; false when none
# took it within five seconds. Keys typed before the focus came would go to the widget before it.
click_to_focus() {
  click_widget "$1"
  wait_until 5 _focus_now "$2"
}
# _focus_now PATTERN: the program's last word on the focus names a widget matching PATTERN.
_focus_now() {
  [ -n "$(grep -E 'lumo\.focus: focus ' "$MOBILE_LOG" | tail -n 1 | grep -E "lumo\.focus: focus .*($1)")" ]
}
# turn_wheel ID NOTCHES: a wheel picker's drum turned by that many notches of the mouse wheel
# (down, to later items; a negative count up), each once the drum has come to rest on the item the
# notch before led to: a fixed pause would read a drum still turning on a busy machine.
turn_wheel() {
  local id=$1 notches=$2 button=5 step=1 item xy i
  if [ "$notches" -lt 0 ]; then
    button=4
    step=-1
  fi
  xy=$(settled_at "$id")
  [ -n "$xy" ] || fail "no wheel $id to turn"
  wait_until "$E2E_TIMEOUT" _wheel_rests "$id" || fail "the wheel $id never came to rest"
  item=$(_wheel_item "$id")
  for ((i = 0; i < ${notches#-}; i++)); do
    # shellcheck disable=SC2086
    xdotool mousemove --sync $xy click "$button"
    item=$((item + step))
    wait_until "$E2E_TIMEOUT" _wheel_rests "$id" "$item" || fail "the wheel $id did not come to rest on $item: $(widgets "$id")"
  done
}
# _wheel_item ID: the item the drum rests on; nothing while it turns or when it does not show.
_wheel_item() {
  widgets "$1" | awk -v id="$1" '$1 == id {
    for (i = 2; i <= NF; i++) { if ($i ~ /^item=/) item = substr($i, 6); if ($i ~ /^turning=/) turning = substr($i, 9) }
    if (turning == "0") print item
    exit }'
}
# _wheel_rests ID [ITEM]: the drum has come to rest (on ITEM).
_wheel_rests() {
  local item
  item=$(_wheel_item "$1")
  [ -n "$item" ] && { [ -z "${2:-}" ] || [ "$item" = "$2" ]; }
}
# wheel_into_view ID: the wheel turned over the widget's column until the widget stands inside the
# window, and stands still there (a wheeled list glides on for a moment), as a user scrolls to a
# control a taller page put under its bottom edge.
wheel_into_view() {
  local xy x y top height geometry before= wheeled=0
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 60); do
    xy=$(at "$1")
    [ -n "$xy" ] || fail "no $1 to bring into view"
    x=${xy% *}
    y=${xy#* }
    if [ "$y" -lt $((top + 20)) ]; then
      xdotool mousemove --sync "$x" $((top + height / 2)) click 4
      wheeled=1
    elif [ "$y" -gt $((top + height - 20)) ]; then
      xdotool mousemove --sync "$x" $((top + height / 2)) click 5
      wheeled=1
    elif [ "$xy" = "$before" ]; then
      # A list the wheel moved takes no click until the wheel has rested: the kit's rest
      # (PullToRefresh::kWheelRestMs), as a user's hand leaves the wheel for the button.
      [ "$wheeled" = 0 ] || sleep 1
      return 0
    fi
    before=$xy
    sleep 0.2
  done
  fail "$1 never came into the window (at $xy)"
}
# click_widget ID: a click on the first shown widget with that semantic id or object name.
click_widget() {
  local xy
  xy=$(at "$1")
  [ -n "$xy" ] || fail "no $1 to click"
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
}
# slow_type TEXT: the focused field's text replaced; slowly, as each Cyrillic letter takes the X
# server a keymap change of its own, which a fast typist outruns.
slow_type() {
  local got try
  for try in 1 2 3; do
    key ctrl+a
    # xdotool types a letter the keymap lacks by remapping a spare key just before it presses it;
    # a loaded program could still read the first press with the old map and drop it. A moment
    # after the selection lets it settle first.
    sleep 0.2
    xdotool type --delay 150 "$1"
    # Under load a press can still be read with the map of the letter before and come out as
    # nothing: the field is read back, and typed over while it holds the text with letters missing.
    # A field that shapes what it takes (a mask, a limit), or a focus that moved on, is left be.
    got=$(focused_text) || return 0
    [ "$got" != "$1" ] || return 0
    _letters_lost "$got" "$1" || return 0
    echo "e2e: typed \"$1\" arrived as \"$got\" (try $try); typed again" >&2
  done
}
# focused_text: what the widget holding the keyboard holds, when it is an editor that shows it.
focused_text() {
  local before line lines
  before=$(grep -c 'lumo\.debug\.routes: focused end' "$MOBILE_LOG" || true)
  lines=$(wc -l < "$MOBILE_LOG")
  route_command "focused"
  log_line_after "$lines" 'lumo\.debug\.routes: focused end' 10 || return 1
  line=$(awk -v n="$before" '/lumo\.debug\.routes: focused end/ { seen++; next }
    seen == n && /lumo\.debug\.routes: focused / { sub(/.*lumo\.debug\.routes: focused /, ""); print }' "$MOBILE_LOG")
  [[ $line == *" text="* ]] || return 1
  printf '%s\n' "${line#* text=}"
}
# _focused_holds TEXT: the widget holding the keyboard holds that text.
_focused_holds() {
  [ "$(focused_text)" = "$1" ]
}
_focus_dumped() {
  [ "$(grep -c 'lumo\.debug\.routes: focused end' "$MOBILE_LOG" || true)" -gt "$1" ]
}
# _letters_lost GOT WANTED: GOT is WANTED with some of its letters left out.
_letters_lost() {
  python3 -c 'import sys
got, wanted = sys.argv[1], sys.argv[2]
it = iter(wanted)
sys.exit(0 if len(got) < len(wanted) and all(c in it for c in got) else 1)' "$1" "$2"
}
# rows: the people picker's rows as "x<TAB>y<TAB>name".
# Each lookup reads the whole listing (grep -c, no head): one that left early would end the
# listing with SIGPIPE, which pipefail turns into a miss or a failed step.
rows() {
  widgets @idFIOContact | awk '$1 == "@idFIOContact" {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) at = substr($i, 4)
      split(at, xy, ","); printf "%d\t%d\t%s\n", xy[1], xy[2], substr($0, index($0, "text=") + 5) }'
}
_row_shown() {
  rows | cut -f3 | grep -cxF "$1" > /dev/null
}
# _room_location ROOM_ID: the router has shown that room's chat.
_room_location() {
  locations | grep -qxF "/messenger/room/${1//:/--}"
}

# messages: the texts of the timeline's rows on screen, top down.
messages() {
  widgets @idMSGText | awk '$1 == "@idMSGText" {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ",") }
      printf "%d\t%s\n", xy[2], substr($0, index($0, "text=") + 5) }' | sort -n | cut -f2
}

# room_id NAME: the stand's room of that name.
room_id() {
  local id
  for id in $(stand_get /_stand/homeserver | jq -r '.rooms[]'); do
    if stand_get "/_stand/homeserver/rooms/${id//:/%3A}" | jq -e --arg n "$1" '.. | objects | select(.name? == $n)' \
      > /dev/null 2>&1; then
      echo "$id"
      return 0
    fi
  done
}

# open_room_details NAME: the room's chat, then its details by a click on the chat's title; sets
# ROOM_PATH to the chat's location.
open_room_details() {
  local room
  room=$(room_id "$1")
  [ -n "$room" ] || fail "the stand holds no room \"$1\""
  ROOM_PATH="/messenger/room/${room//:/--}"
  route_command "go $ROOM_PATH"
  wait_location "$ROOM_PATH"
  wait_until "$E2E_TIMEOUT" _widget_shown '@idChatName' || fail "the chat of \"$1\" showed no title"
  click_widget '@idChatName'
  wait_location "$ROOM_PATH/details"
}

# wait_location LOCATION [seconds]: until the router logs it after the locations already waited
# for (the splash passes on by itself, so the latest one is not enough).
wait_location() {
  wait_until "${2:-$E2E_TIMEOUT}" _seen_location "$1" || fail "never reached $1"
  SEEN=$(locations | grep -nxF "$1" | tail -n1 | cut -d: -f1)
  # Focus taken from here on is the new page's.
  FOCUS_FROM=$(grep -nE "lumo\.router: location $1\$" "$MOBILE_LOG" | tail -n1 | cut -d: -f1)
}
_seen_location() {
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended before reaching $1"
  locations | tail -n +$((SEEN + 1)) | grep -qxF "$1"
}

# location_after LOCATION: the first location the router logs after LOCATION (waited for) was left.
location_after() {
  wait_until "${2:-$E2E_TIMEOUT}" _left_location "$1" || fail "never left $1"
  locations | tail -n +$((SEEN + 1)) | grep -vxF "$1" | head -n1
}
_left_location() {
  locations | tail -n +$((SEEN + 1)) | grep -qvxF "$1"
}

# location_ms LOCATION: when the router last logged it, in milliseconds since the epoch.
location_ms() {
  local line
  line=$(grep -E "lumo\.router: location $1\$" "$MOBILE_LOG" | tail -n1)
  [ -n "$line" ] || fail "no location $1 in the log"
  TZ=UTC date -d "$(cut -c1-23 <<< "$line")" +%s%3N
}

# wait_log REGEX [seconds]: until the program's log has a line matching it.
wait_log() {
  wait_until "${2:-$E2E_TIMEOUT}" grep -qE "$1" "$MOBILE_LOG" || fail "the program never logged /$1/"
}

# wait_focus CLASS: until the program says a widget of that class (or object name) took the focus.
wait_focus() {
  wait_until "${2:-$E2E_TIMEOUT}" _focused "$1" || fail "no $1 ever took the focus"
}
_focused() {
  tail -n +"${FOCUS_FROM:-1}" "$MOBILE_LOG" | grep -qE "lumo\.focus: focus .*($1)"
}

# Typed through the X server's test extension into the focused window: Qt drops keys sent to a
# window as synthetic events.
type_text() {
  xdotool type --delay 30 "$1"
}

key() {
  xdotool key --delay 30 "$@"
}

# mobile_close: a close request to the window through the window manager, as its close button
# sends; then the exit code of the program.
mobile_close() {
  wmctrl -i -c "$WINDOW" || fail "the window manager took no close request"
  mobile_wait_exit
}

mobile_wait_exit() {
  local code=0
  wait_until "$E2E_TIMEOUT" _mobile_ended || fail "the program did not end"
  wait "$MOBILE_PID" || code=$?
  MOBILE_PID=
  MOBILE_EXIT=$code
}
_mobile_ended() {
  ! kill -0 "$MOBILE_PID" 2>/dev/null
}

# --- a screen reader

# atspi dump|press|where ...: tests/e2e/atspi_read.py on the program, with the system's Python (the
# bindings of gir1.2-atspi-2.0 are installed for it). The program speaks over AT-SPI only when
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 was exported before mobile_start.
atspi() {
  timeout 20 /usr/bin/python3 "$E2E_ROOT/tests/e2e/atspi_read.py" "$1" "$MOBILE_PID" "${@:2}"
}

# focused_item: the name of the list item that has the focus, as a screen reader reads it.
focused_item() {
  local tree
  tree=$(atspi dump) || return 1
  awk -F'\t' '$1 == "list item" && $3 ~ /(^|,)focused(,|$)/ { print $2 }' <<< "$tree" | head -n1
}

# --- the notification host

notifications() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.Notifications /NotificationHost \
    org.lumo.TestNotificationHost.NotifyCount | awk '{print $2}'
}

# notification N: summary and body of the Nth call (from 0), one line.
notification() {
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications /NotificationHost \
    org.lumo.TestNotificationHost.NotifyCall "int32:$1" | tr -s ' \n' ' '
}

# --- the user's steps

# reach_shell: the splash passes on to a page that is no sign-in (SHELL_LOCATION).
reach_shell() {
  wait_location /splash
  SHELL_LOCATION=$(location_after /splash)
  case "$SHELL_LOCATION" in
    /login* | /auth*) fail "the splash passed on to $SHELL_LOCATION" ;;
  esac
}

# first_sync: the run's first /sync reached the stand (FIRST_SYNC). How soon after the splash's
# end is the startup benchmark's figure (bench/startup_bench.cpp, shell_to_sync_ms), not a
# flow's check: four flows on two busy cores moved it past any fixed limit now and then.
first_sync() {
  local before=${SYNCS_BEFORE:-0}
  wait_syncs $((before + 1))
  FIRST_SYNC=$(syncs | tail -n +$((before + 1)) | head -n1)
}

# sync_cadence COUNT: COUNT more syncs follow the first, one about every second.
sync_cadence() {
  local before=${SYNCS_BEFORE:-0}
  wait_syncs $((before + 1 + $1)) $(($1 * 3 + 5))
  local gaps
  gaps=$(syncs | tail -n +$((before + 1)) | head -n $(($1 + 1)) | jq -s '[range(1; length) as $i | .[$i].ms - .[$i - 1].ms]')
  jq -e 'all(.[]; . >= 300 and . <= 2500) and (add / length) <= 1600' <<< "$gaps" > /dev/null ||
    fail "the syncs did not follow about every second: gaps $gaps ms"
}

# clean_exit: the program that just ended did so with exit code 0 and no crash on its stderr.
clean_exit() {
  [ "$MOBILE_EXIT" -eq 0 ] || fail "the program ended with exit code $MOBILE_EXIT"
  no_crash_in_log
}

# The heap checks of the C library and a crash say so on stderr.
no_crash_in_log() {
  if grep -nE 'free\(\)|double free|corrupted|malloc\(\)|Segmentation|Aborted|terminate called' "$MOBILE_LOG"; then
    fail "the program's run $MOBILE_RUN ended with a crash or a heap check"
  fi
}

# sign_in LOGIN PASSWORD: the sign-in page's login, domain (the first one offered, ГО) and password.
sign_in() {
  wait_location /login
  wait_focus 'QLineEdit'
  type_text "$1"
  # Each key waits for the widget it is meant for: the drop-down's list opens and closes on its own time.
  mark_focus
  key Tab Return
  wait_focus DropdownMenuLayer
  mark_focus
  key Return
  wait_focus 'LoginForm__dropDownDomain'
  mark_focus
  key Tab
  wait_focus SecretLineEdit
  type_text "$2"
  key Return
}

# start_signed_in: the program started with the routes' pipe, ivan.petrov signed in with his
# PIN set, until the shell. The flow starts the stand first: some set it up before the program.
# From the run's signed-in profile (E2E_FROM_PROFILE) the program opens at the lock page and his
# PIN unlocks it, and the splash, which such a flow only passes, ends once the stores have started
# instead of after its three seconds (this run's and its restarts'): the sign-in pages and the
# splash's minimum are the sign-in and start-up flows' own. Run by hand, without the profile, the
# flow signs in through those pages and waits the whole splash.
start_signed_in() {
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  if [ "${E2E_FROM_PROFILE:-0}" = 1 ]; then
    export LUMO_SPLASH_MINIMUM_MS=0
  fi
  mobile_start
  local from E2E_PHASE=1
  from=$(_us)
  if [ "${E2E_FROM_PROFILE:-0}" = 1 ]; then
    unlock 13579
    time_note unlock "$from"
  else
    sign_in ivan.petrov 'Lumo-2024!'
    time_note sign_in "$from"
    from=$(_us)
    set_pin 13579
    time_note pin "$from"
  fi
  from=$(_us)
  reach_shell
  time_note to_shell "$from"
}

# open_services: the rail's services button, until the services page stands.
open_services() {
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuServiceBtn || fail "the rail shows no services button"
  click_widget @idMainMenuServiceBtn
  wait_location /services
}

# focus_by_key WHAT KEY TIMES: KEY pressed until the focus is on WHAT (a class or object name), at
# most TIMES presses; false when it never got there. Each press waits for the focus it moves, not
# for a time: a stop short of WHAT is known the moment it takes the focus.
focus_by_key() {
  local i
  for i in $(seq 1 "$3"); do
    mark_focus
    key "$2"
    wait_until 3 _focused '.' || true
    _focused "$1" && return 0
  done
  return 1
}

# mark_focus: focus changes from now on count for the next wait_focus.
mark_focus() {
  FOCUS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
}

# set_pin PIN: the new PIN twice, then the finish page's Enter.
set_pin() {
  new_pin "$1"
  key Return
}
# new_pin PIN: the new PIN twice, until the finish page takes the keys.
new_pin() {
  wait_location /login/set-pin-code
  wait_focus 'LockScreen'
  type_text "$1"
  type_text "$1"
  wait_location /login/finish-installation
  wait_focus 'FinishInstallation'
}

# restart_to_shell PIN: the program started again opens at the lock page, never the sign-in; the PIN
# leads through the splash to the shell, and the run's first /sync carries the cached token.
restart_to_shell() {
  SYNCS_BEFORE=$(syncs | wc -l)
  mobile_start
  unlock "$1"
  reach_shell
  if locations | grep -q '^/login'; then
    fail "the sign-in page showed at the restart"
  fi
  after sync first_sync
  after sync first_sync_has_since
}

first_sync_has_since() {
  local since
  since=$(jq -r .query <<< "$FIRST_SYNC" | tr '&' '\n' | sed -n 's/^since=//p')
  [ -n "$since" ] || fail "the first /sync after the restart carries no since token: $(jq -r .query <<< "$FIRST_SYNC")"
}

# unlock PIN: the lock page's PIN.
unlock() {
  wait_location /auth
  wait_until "$E2E_TIMEOUT" _lock_page_ready || fail "the lock page never took the keys"
  type_text "$1"
}
# As the first page of a run the lock page has the window's focus before the window is active, so
# no focus change is logged for it: its first paint says as much.
_lock_page_ready() {
  _focused LockScreen || grep -q 'lumo\.root: first page painted at /auth' "$MOBILE_LOG"
}

# open_new_group_form: the form of a new group, opened once Соколова Анна is ticked in its
# people picker.
open_new_group_form() {
  route_command "go /messenger/create-group-contact-selection"
  wait_until "$E2E_TIMEOUT" _widget_shown '@idSearchFIO' || fail "the picker showed no search field"
  click_widget '@idSearchFIO'
  local try
  for try in 1 2 3; do
    slow_type "Соколова"
    key Return
    wait_until 15 _row_shown "Соколова Анна" && break
    echo "e2e: the search listed no Соколова Анна on try $try: typed again"
  done
  local row
  row=$(rows | awk -F'\t' '!found && $3 == "Соколова Анна" { print; found = 1 }')
  [ -n "$row" ] || fail "the search listed no Соколова Анна: $(rows)"
  xdotool mousemove --sync "$(cut -f1 <<< "$row")" "$(cut -f2 <<< "$row")" click 1
  wait_until "$E2E_TIMEOUT" _widget_shown '@idNextBtn' || fail "ticking one showed no \"Далее\""
  click_widget '@idNextBtn'
  wait_until "$E2E_TIMEOUT" _widget_shown groupAvatar || fail "the group form shows no photo to change"
}

# take_camera_photo: on the camera page just opened, the shutter over the test pattern and the
# check.
take_camera_photo() {
  wait_location /home/camera
  wait_until "$E2E_TIMEOUT" _widget_shown @idCameraBtn || fail "the camera page shows no shutter"
  click_widget @idCameraBtn
  wait_until "$E2E_TIMEOUT" _widget_shown @idAcceptBtn ||
    fail "the shutter showed no photo to accept: $(grep 'lumo\.camera' "$MOBILE_LOG" | tail -n 3)"
  click_widget @idAcceptBtn
  wait_log 'lumo\.router: back to /messenger/create-group$'
}

# crop_and_check_held FOLDER: the cropper's check; then one more cropped JPEG is in the
# attachments folder, no camera photo is left there, and the group's form holds the picture (its
# sheet offers to drop it).
crop_and_check_held() {
  wait_until "$E2E_TIMEOUT" _widget_shown ImageCropDialog || fail "no cropper showed"
  local before
  before=$(_cropped "$1" | wc -l)
  click_widget @idAcceptBtn
  wait_until "$E2E_TIMEOUT" _cropper_gone || fail "the check left the cropper open"
  local cropped
  cropped=$(_cropped "$1")
  [ "$(wc -l <<< "$cropped")" = "$((before + 1))" ] || fail "no new cropped picture in the attachments folder: $cropped"
  cropped=$(ls -t $cropped | head -n 1)
  file -b "$cropped" | grep -q JPEG || fail "the cropped picture is no JPEG: $(file -b "$cropped")"
  [ -z "$(find "$1" -path '*/attachments/photo-*.jpg' -type f 2>/dev/null)" ] || fail "the camera's photo stayed on disk"
  click_widget groupAvatar
  wait_until "$E2E_TIMEOUT" _at_shown ActionsPopupEntry-2 "Удалить выбранный" ||
    fail "the group form holds no picture after the cropper: $(widgets ActionsPopupEntry-2)"
  key Escape
  # The sheet slides away: a click on the photo before it has gone meets the sheet that leaves.
  wait_until "$E2E_TIMEOUT" _widget_gone ActionsPopupEntry-2 || fail "Escape left the photo's sheet open"
  echo "e2e: the form holds $(basename "$cropped")"
}
_cropped() {
  find "$1" -path '*/attachments/crop-*.jpg' -type f 2>/dev/null
}
_cropper_gone() {
  ! _widget_shown ImageCropDialog
}

# open_tile TEXT: the services tile of that text, brought up by the wheel when below the fold.
# window_width_is W: the window stands W pixels wide (after an xdotool windowsize).
window_width_is() {
  [ "$(xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '$1 == "WIDTH" { print $2 }')" = "$1" ]
}

# wrong_code DIGIT CHECK...: a wrong five-digit code of DIGIT typed on a code page, then a digit more
# every two seconds (the page drops digits while it still shows the last wrong code) until CHECK
# holds. A digit at a time from the start ran past a count on a loaded machine: a check could read
# the page before it had the last digit, and the digits typed after it began the next code; five
# digits more than the code would have to go unseen for a count to be passed over.
wrong_code() {
  local digit=$1 extra=0
  shift
  key "$digit" "$digit" "$digit" "$digit" "$digit"
  until wait_until 2 "$@"; do
    extra=$((extra + 1))
    [ "$extra" -le 10 ] || return 1
    key "$digit"
  done
}

# pointer_to X Y: the pointer moved there and the move waited for.
pointer_to() {
  xdotool mousemove --sync "$1" "$2"
}

open_tile() {
  local list i
  wait_until "$E2E_TIMEOUT" _tile_shown "$1" || fail "no tile \"$1\""
  list=$(at ServicesPageSections)
  [ -n "$list" ] || fail "the services page shows no list of sections"
  # shellcheck disable=SC2086
  pointer_to $list
  # From the top: a tile left near the top edge lies under the page's floating header.
  for i in $(seq 1 30); do
    xdotool click 4
  done
  sleep 0.3
  wheel_to_tile at @idServicesCard "$1"
}

# wheel_to_tile COMMAND...: the services tile that COMMAND finds (its "X Y", as at prints it),
# brought up by the wheel over the sections until it stands inside them, then clicked; one not
# found yet is wheeled towards as well.
wheel_to_tile() {
  local list tile i
  list=$(at ServicesPageSections)
  [ -n "$list" ] || fail "the services page shows no list of sections"
  # shellcheck disable=SC2086
  pointer_to $list
  for i in $(seq 1 40); do
    tile=$("$@")
    [ -n "$tile" ] && [ "${tile#* }" -le "${list#* }" ] && break
    xdotool click 5
    sleep 0.1
  done
  tile=$("$@")
  [ -n "$tile" ] || fail "no tile ($*) on the services page: $(widgets @idServicesCard | sed 's/.*text=//' | tr '\n' '|')"
  # shellcheck disable=SC2086
  pointer_to $tile
  sleep 0.3
  xdotool click 1
}
_tile_shown() {
  [ -n "$(at @idServicesCard "$1")" ]
}

# pick_photo PATH: the attachment control's "Выбрать фото" with that file typed into the computer's
# file dialog, until the photo shows its tile.
pick_photo() {
  wheel_into_view @idAddFilesBtn
  click_widget @idAddFilesBtn
  wait_until "$E2E_TIMEOUT" _widget_shown @idChoosePhotoBtn || fail "the photo menu offers no \"Выбрать фото\""
  click_settled @idChoosePhotoBtn
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите файлы для прикрепления" |
    head -n 1) || true
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  type_text "$1"
  key Return
  window_focus
  wait_until "$E2E_TIMEOUT" _widget_shown AttachFilesNodeGrid || fail "the picked photo shows no tile"
}
# _stands_at LOCATION: the program stands there now, the last location it went or came back to.
_stands_at() {
  [ "$(sed -n 's/.*lumo\.router: \(location\|back to\) \(.*\)$/\2/p' "$MOBILE_LOG" | tail -n 1)" = "$1" ]
}
# one_upload_under ID: the storage took exactly one file under that object id.
one_upload_under() {
  local uploads
  uploads=$(stand_get /_stand/file-storage/uploads)
  echo "$uploads" | jq -e --arg id "$1" \
    '[.[] | select(.id != null) | .fields[] | select(.name == "objId" and .value == $id)] | length == 1' > /dev/null ||
    fail "not one upload under $1: $uploads"
}
