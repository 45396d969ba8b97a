#!/usr/bin/env bash
# Installs what is missing, builds, starts the local test back end and the program against it.
#   scripts/run.sh [--fresh] [program arguments]
# Everything of these runs lives under build/run/: the back end's state (stand/), the program's
# preferences and cache (config/, data/, cache/) and, without a desktop session, a keyring of its own
# (data/keyrings/), so the next run opens at the lock page with this run's session and rooms, and a
# session on the test back end never mixes with a real one. --fresh signs out and starts the back
# end anew.
# LUMO_STAND_PORT picks the back end's port (default 8471; a free one when that is taken).
# LUMO_FLAVOUR=vesk runs the Vesk flavour.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMO_BUILD_DIR:-$root/build}

fresh=0
if [ "${1:-}" = "--fresh" ]; then
  fresh=1
  shift
fi

LUMO_BENCHMARKS=${LUMO_BENCHMARKS:-check} "$root/scripts/build.sh"

bin="$build/bin"
run="$build/run"
if [ "$fresh" = 1 ]; then
  # The program empties its secure store at a start without preferences: that is its sign-out.
  rm -rf "$run"
  echo "run: --fresh: signed out, the test back end starts anew"
fi
mkdir -p "$run/stand" "$run/config" "$run/data" "$run/cache"
chmod 700 "$run"

scratch=$(mktemp -d /tmp/lumo-run.XXXXXX)
stand=
cleanup() {
  if [ -n "$stand" ]; then
    kill "$stand" 2>/dev/null || true
    # The back end writes its state as it stops.
    wait "$stand" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Starts the back end on the port; 0 when it listens (port in $port), 3 when the port is taken.
start_stand() {
  "$bin/teststand" --port "$1" --state "$run/stand" > "$scratch/stand.log" 2>&1 &
  stand=$!
  for _ in $(seq 1 200); do
    grep -q '^teststand port ' "$scratch/stand.log" && break
    if ! kill -0 "$stand" 2>/dev/null; then
      local code=0
      wait "$stand" || code=$?
      stand=
      return "$code"
    fi
    sleep 0.05
  done
  port=$(sed -n 's/^teststand port \([0-9]*\)$/\1/p' "$scratch/stand.log" | head -n1)
  [ -n "$port" ] || return 1
}

wanted=${LUMO_STAND_PORT:-8471}
code=0
start_stand "$wanted" || code=$?
if [ "$code" = 3 ]; then
  echo "run: port $wanted is taken, the test back end takes a free one"
  code=0
  start_stand 0 || code=$?
fi
if [ "$code" != 0 ]; then
  echo "run: the test back end did not start:" >&2
  cat "$scratch/stand.log" >&2
  exit 1
fi
grep '^teststand: ' "$scratch/stand.log" | sed 's/^teststand: /run: test back end: /' || true
echo "run: test back end on 127.0.0.1:$port"
# A new back end shows the showcase world (rooms, folders, invitations, an archive); a kept one keeps
# what the earlier runs changed.
if grep -q '(new)$' "$scratch/stand.log"; then
  if curl -sf -X PUT -H 'Content-Type: application/json' \
       --data-binary @"$root/teststand/fixtures/homeserver/showcase.json" \
       "http://127.0.0.1:$port/_stand/homeserver/world" > /dev/null; then
    echo "run: test back end: the showcase world"
  else
    echo "run: the showcase world did not load; the default one stays" >&2
  fi
fi

# The program reaches the stand only through its deployment configuration, written for this port.
deployment="$run/deployment.json"
"$root/scripts/write-deployment.sh" "$deployment" "http://127.0.0.1:$port" ${LUMO_FLAVOUR:+"$LUMO_FLAVOUR"}
export LUMO_DEPLOYMENT_FILE="$deployment"
export XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache"

program=("$bin/mobile" "$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display, running under xvfb-run"
  program=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "${program[@]}")
fi

# A desktop session that answers and has a default keyring is the user's: their tray, notifications
# and keyring. Anything else (no bus, a headless run, a keyring never set up, which would ask for a
# new password on screen) gets a bus of its own with a keyring that is unlocked here and kept under
# build/run/.
desktop_session() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ] || return 1
  command -v dbus-send > /dev/null || return 1
  local alias
  alias=$(dbus-send --session --print-reply=literal --reply-timeout=5000 --dest=org.freedesktop.secrets \
            /org/freedesktop/secrets org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null) || return 1
  alias=$(tr -d '[:space:]' <<< "$alias")
  [ -n "$alias" ] && [ "$alias" != "/" ]
}

if desktop_session; then
  echo "run: using the desktop session's bus and keyring"
  status=0
  "${program[@]}" || status=$?
  exit "$status"
fi

password_file="$run/keyring-password"
if [ ! -s "$password_file" ]; then
  # Only this keyring's own lock: made once, kept beside it, never typed.
  (umask 077 && head -c 24 /dev/urandom | base64 > "$password_file")
fi
# A runtime folder of its own as well: a keyring daemon started here must never meet the user's.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ] && [ -n "${XDG_RUNTIME_DIR:-}" ]; then
  export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
fi
mkdir -p "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
echo "run: a session bus of its own, with the keyring kept in $run/data/keyrings"
unset DBUS_SESSION_BUS_ADDRESS
export LUMO_KEYRING_PASSWORD_FILE="$password_file"
dbus-run-session -- bash -c '
  eval "$(gnome-keyring-daemon --unlock --components=secrets < "$LUMO_KEYRING_PASSWORD_FILE")"
  export GNOME_KEYRING_CONTROL
  unset LUMO_KEYRING_PASSWORD_FILE
  exec "$@"' run "${program[@]}"
