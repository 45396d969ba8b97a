#!/usr/bin/env bash
# Private memory (RssAnon of /proc/PID/status, helper processes included) of our signed-in program
# and of Nheko 0.11.3 against the same stand world: ivan.petrov with N generated rooms of M messages
# each. Each client signs in with a password on a virtual display and shows its rooms, then is
# started again from what it stored (ours past its PIN) and measured warm, once its figure settles.
# Prints both, their ratio, and how much each grows per further room between the counts given
# ("cannot" where Nheko fails to store that many rooms).
#
#   scripts/compare-private-memory.sh [ROOM_COUNT...]      (default: 1000 5000)
#
# MEMORY_EVENTS sets M (default 20); MEMORY_NHEKO=0 measures ours alone. Uses the build in build/
# (scripts/build.sh first) and Debian's nheko (installed when missing). Takes minutes: every client
# starts on a fresh stand per count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${LUMO_BIN_DIR:-$root/build/bin}
E2E_TIMEOUT=${E2E_TIMEOUT:-600}
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/nheko/nheko.sh"

IVAN=ivan.petrov@go.lumo.test
IVAN_ID='@ivan.petrov_go.lumo.test:lumo.test'

# rss_anon PID: the private resident memory in kB of the process and of the helpers it started.
rss_anon() {
  local total=0 pid kb
  for pid in $1 $(_descendants "$1"); do
    kb=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}
_descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    _descendants "$child"
  done
}

# settled_rss PID: RssAnon once three readings a second apart stay within 1% (at most two minutes).
settled_rss() {
  local pid=$1 previous=0 steady=0 now
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2> /dev/null || fail "the measured process $pid ended"
    now=$(rss_anon "$pid")
    if [ "$previous" -gt 0 ] && [ $((now > previous ? now - previous : previous - now)) -le $((previous / 100)) ]; then
      steady=$((steady + 1))
      [ "$steady" -ge 2 ] && break
    else
      steady=0
    fi
    previous=$now
    sleep 1
  done
  echo "$now"
}

measure() {
  local rooms=$MEMORY_ROOMS events=${MEMORY_EVENTS:-20}
  [ "${MEMORY_NHEKO:-1}" = 0 ] || nheko_ensure
  stand_start
  local last
  # Thousands of rooms take the stand a while to make on a busy machine.
  last=$(curl -sf --max-time 600 -X POST -H 'Content-Type: application/json' \
    --data "$(jq -nc --arg u "$IVAN" --argjson r "$rooms" --argjson e "$events" '{user: $u, rooms: $r, events: $e}')" \
    "$STAND_URL/_stand/homeserver/generate" | jq -r '.rooms | last') || fail "the stand did not generate $rooms rooms"
  [ -n "$last" ] && [ "$last" != null ] || fail "the stand generated no rooms"

  # Ours: signed in, past the PIN, the shell showing the joined rooms.
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  local joined
  joined="lumo\.messenger\.rooms: joined rooms .*$(sed 's/[.!]/\\&/g' <<< "$last")"
  wait_log "$joined"
  # Warm: started again from its cache, past the PIN, the rooms shown.
  settled_rss "$MOBILE_PID" > /dev/null
  mobile_close
  mobile_start
  unlock 13579
  reach_shell
  wait_log "$joined"
  local ours
  ours=$(settled_rss "$MOBILE_PID")
  kill "$MOBILE_PID"
  wait "$MOBILE_PID" 2> /dev/null || true
  MOBILE_PID=

  if [ "${MEMORY_NHEKO:-1}" = 0 ]; then
    echo "$rooms $ours skipped" >> "$MEMORY_RESULTS"
    return
  fi
  # Nheko: signed in by password, its first sync taken (the next one carries its token).
  nheko_start
  nheko_sign_in "$IVAN_ID" 'Lumo-2024!'
  # Nheko keeps its rooms in one LMDB environment with a bounded count of databases: past some
  # thousand rooms it cannot store its first sync and asks for it again and again.
  wait_until "$E2E_TIMEOUT" _nheko_rooms_or_full || nheko_fail "nheko never showed its rooms"
  local theirs=-
  if ! _nheko_store_full; then
    # Warm: started again on its stored session and rooms.
    settled_rss "$NHEKO_PID" > /dev/null
    nheko_stop
    nheko_start
    wait_until "$E2E_TIMEOUT" _nheko_rooms_shown || nheko_fail "nheko never showed its stored rooms"
    theirs=$(settled_rss "$NHEKO_PID")
  fi
  # The failure may come after the list showed what the reply held.
  if _nheko_store_full; then
    theirs=-
    echo "memory: nheko cannot keep $rooms rooms: $(grep -m1 'failed to save state' "$NHEKO_LOG")" >&2
  fi
  nheko_shot "nheko-$rooms-rooms"
  nheko_stop
  echo "$rooms $ours $theirs" >> "$MEMORY_RESULTS"
}

_nheko_store_full() {
  grep -q 'failed to save state after initial sync' "$NHEKO_LOG"
}
_nheko_rooms_or_full() {
  _nheko_store_full || _nheko_rooms_shown
}

_nheko_synced_on() {
  stand_get "/_stand/requests?path=/_matrix/client/v3/sync" | jq -e 'any(.[]; .query | test("since="))' > /dev/null
}

if [ "${1:-}" = "--inside" ]; then
  e2e_main measure "$@"
  exit
fi

counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 5000)
export NHEKO_SHOTS=${NHEKO_SHOTS:-$root/build/e2e-shots/memory}
export MEMORY_RESULTS
MEMORY_RESULTS=$(mktemp /tmp/lumo-memory.XXXXXX)
trap 'rm -f "$MEMORY_RESULTS"' EXIT
for rooms in "${counts[@]}"; do
  echo "memory: $rooms rooms x ${MEMORY_EVENTS:-20} messages ..."
  MEMORY_ROOMS=$rooms e2e_main measure "$bin" "$root" "$bin/notification_host"
done

echo
printf '%8s %14s %14s %8s\n' rooms "ours (MB)" "Nheko (MB)" ratio
awk '$3 == "-" || $3 == "skipped" {printf "%8d %14.1f %14s %8s\n", $1, $2 / 1024, $3 == "-" ? "cannot" : "not run", "-"; next}
  {printf "%8d %14.1f %14.1f %8.2f\n", $1, $2 / 1024, $3 / 1024, $2 / $3}' "$MEMORY_RESULTS"
sort -n "$MEMORY_RESULTS" | awk 'NR > 1 {printf "from %d to %d rooms: ours %.1f KB per room", rooms, $1, ($2 - ours) / ($1 - rooms)
    if ($3 ~ /^[0-9]+$/ && theirs ~ /^[0-9]+$/) printf ", Nheko %.1f KB per room", ($3 - theirs) / ($1 - rooms)
    printf "\n"}
  {rooms = $1; ours = $2; theirs = $3}'
