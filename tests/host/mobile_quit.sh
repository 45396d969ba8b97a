#!/usr/bin/env bash
# The real program ended the ways a user ends it, ten times each, on a virtual display against the
# local test back end, with the C library's heap checks on: a close request to the window on a
# desktop without a tray, and the tray menu's "Выход" on one with a tray and a keyring. In the tray
# runs the first signs in and quits from the shell while the messenger syncs, the next two unlock
# with the PIN and quit from the shell, the rest quit on the lock page. Every run must end with
# exit code 0 and nothing of the heap checks on its output.
#   mobile_quit.sh <bin dir> <repository root> <xclose> <tray_host>
set -euo pipefail

runs=${LUMO_QUIT_RUNS:-10}

# One mode's runs, on the display (and, for the tray, inside the tray host).
if [ "${1:-}" = "--runs" ]; then
  shift
  mode=$1
  bin=$2
  scratch=$3
  xclose=$4
  stand=$5
  failures=0
  mobile=
  # What the C library's heap checks write before they abort.
  heap_words='malloc\(\)|free\(\)|double free|corrupted (size|double-linked|top|unsorted)|munmap_chunk|malloc_consolidate|realloc\(\)'

  trap '[ -n "$mobile" ] && kill -9 "$mobile" 2>/dev/null || true' EXIT

  locations() { sed -n 's/.*lumo\.router: location \(.*\)$/\1/p' "$log"; }
  # Waits for a location the router logs after the first `seen` ones.
  reach() {
    for _ in $(seq 1 300); do
      if locations | tail -n +$((seen + 1)) | grep -qxF "$1"; then
        seen=$(locations | grep -nxF "$1" | tail -n1 | cut -d: -f1)
        return 0
      fi
      kill -0 "$mobile" 2>/dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  syncs() { curl -s "$stand/_stand/requests?path=/_matrix/client/v3/sync" | grep -o '"id":' | wc -l; }
  # The splash passes on to the shell by itself; the messenger then polls.
  into_shell() {
    reach /splash || return 1
    for _ in $(seq 1 300); do
      locations | tail -n +$((seen + 1)) | grep -qvxF /splash && break
      sleep 0.1
    done
    locations | tail -n +$((seen + 1)) | grep -qvxF /splash || return 1
    local before
    before=$(syncs)
    for _ in $(seq 1 100); do
      [ "$(syncs)" -gt "$((before + 1))" ] && return 0
      sleep 0.1
    done
    return 1
  }
  key() { xdotool key --delay 40 "$@"; }
  type_text() { xdotool type --delay 40 "$1"; }

  for run in $(seq 1 "$runs"); do
    log="$scratch/$mode-$run.log"
    seen=0
    # Perturbed freed memory turns a use after free into a crash or a heap check's message.
    MALLOC_CHECK_=3 MALLOC_PERTURB_=$(((run * 37) % 254 + 1)) "$bin/mobile" > "$log" 2>&1 &
    mobile=$!
    painted=
    for _ in $(seq 1 300); do
      painted=$(sed -n 's/.*lumo\.root: first page painted at \(.*\)$/\1/p' "$log" | head -n1)
      [ -n "$painted" ] && break
      kill -0 "$mobile" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$painted" ]; then
      echo "$mode run $run: no page was painted" >&2
      cat "$log" >&2
      exit 1
    fi
    window=$(xdotool search --sync --onlyvisible --pid "$mobile" | head -n1)
    where="on $painted"
    if [ "$mode" = tray ] && [ "$run" -le 3 ]; then
      xdotool windowfocus --sync "$window"
      # The fields take their focus a moment after the first paint.
      sleep 1
      ok=true
      if [ "$painted" = /login ]; then
        type_text "ivan.petrov"
        key Tab Return
        sleep 0.5
        key Return
        sleep 0.5
        key Tab
        type_text "Lumo-2024!"
        key Return
        reach /login/set-pin-code || ok=false
        sleep 0.5
        type_text "13579"
        sleep 0.5
        type_text "13579"
        reach /login/finish-installation || ok=false
        sleep 0.5
        key Return
      else
        type_text "13579"
      fi
      $ok && into_shell || ok=false
      if ! $ok; then
        echo "$mode run $run: the shell was not reached; locations: $(locations | tr '\n' ' ')" >&2
        cat "$log" >&2
        exit 1
      fi
      where="in the shell while it syncs"
    fi
    # The secondary press on the tray icon pops up the program's menu, whose last item is
    # "Выход"; the menu has the keyboard, as it has for a user.
    quit() {
      if [ "$mode" = close ]; then
        "$xclose" "$window"
        return
      fi
      local before
      before=$(xdotool search --onlyvisible --pid "$mobile" | wc -l)
      dbus-send --session --print-reply=literal --dest=org.kde.StatusNotifierWatcher /TrayHost \
        org.lumo.TestTrayHost.ContextMenu int32:5 int32:5 > /dev/null || true
      for _ in $(seq 1 100); do
        [ "$(xdotool search --onlyvisible --pid "$mobile" | wc -l)" -gt "$before" ] && break
        sleep 0.1
      done
      xdotool key --delay 40 Up Return
    }
    ended() {
      for _ in $(seq 1 "$1"); do
        if ! kill -0 "$mobile" 2>/dev/null; then
          rc=0
          wait "$mobile" || rc=$?
          return 0
        fi
        sleep 0.1
      done
      return 1
    }
    rc=
    quit
    if [ "$mode" = close ]; then
      # Some close requests on this display never reach the program's close handling (the
      # window stays as it was and the program idles); the user closes again. Counted, not
      # failed: what is checked here is how the program ends.
      for again in 1 2 3; do
        ended 50 && break
        echo "$mode run $run: close request $again was not seen; closing again"
        quit
      done
    fi
    [ -n "$rc" ] || ended 150 || true
    if [ -z "$rc" ]; then
      echo "$mode run $run ($where): still running after the quit" >&2
      kill -9 "$mobile" 2>/dev/null || true
      wait "$mobile" 2>/dev/null || true
      failures=$((failures + 1))
    elif [ "$rc" -ne 0 ]; then
      echo "$mode run $run ($where): exit code $rc" >&2
      tail -n 30 "$log" >&2
      failures=$((failures + 1))
    elif grep -Eq "$heap_words" "$log"; then
      echo "$mode run $run ($where): the heap checks spoke:" >&2
      grep -E "$heap_words" "$log" >&2
      failures=$((failures + 1))
    else
      echo "$mode run $run ($where): exit 0"
    fi
    mobile=
  done
  exit "$failures"
fi

# The tray mode's session: a keyring of its own, unlocked, so the PIN and the tokens are kept.
if [ "${1:-}" = "--tray-session" ]; then
  shift
  tray_host=$1
  shift
  eval "$(echo -n lumo | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  status=0
  "$tray_host" -- bash "$0" --runs tray "$@" || status=$?
  [ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null || true
  exit "$status"
fi

bin=$1
root=$2
xclose=$3
tray_host=$4
scratch=$(mktemp -d /tmp/lumo-quit.XXXXXX)
stand_pid=
cleanup() {
  [ -n "$stand_pid" ] && kill "$stand_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
"$bin/teststand" > "$scratch/stand.log" 2>&1 &
stand_pid=$!
for _ in $(seq 1 100); do
  grep -q '^teststand port ' "$scratch/stand.log" && break
  sleep 0.1
done
port=$(sed -n 's/^teststand port \([0-9]*\)$/\1/p' "$scratch/stand.log" | head -n1)
[ -n "$port" ] || { echo "the test back end did not start" >&2; cat "$scratch/stand.log" >&2; exit 1; }
stand="http://127.0.0.1:$port"
"$root/scripts/write-deployment.sh" "$scratch/deployment.json" "$stand"

status=0
for mode in close tray; do
  home="$scratch/$mode/home"
  mkdir -p "$home" "$scratch/$mode/runtime"
  chmod 700 "$scratch/$mode/runtime"
  common=(env HOME="$home" XDG_RUNTIME_DIR="$scratch/$mode/runtime" XDG_CONFIG_HOME="$home/.config"
          XDG_DATA_HOME="$home/.local/share" LUMO_DEPLOYMENT_FILE="$scratch/deployment.json"
          QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="lumo.router.info=true;lumo.root.info=true")
  xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp")
  if [ "$mode" = close ]; then
    # No session bus, so no tray: closing the window ends the program.
    "${common[@]}" DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" "${xvfb[@]}" \
      bash "$0" --runs close "$bin" "$scratch" "$xclose" "$stand" || status=1
  else
    "${common[@]}" dbus-run-session -- "${xvfb[@]}" \
      bash "$0" --tray-session "$tray_host" "$bin" "$scratch" "$xclose" "$stand" || status=1
  fi
done
exit "$status"
