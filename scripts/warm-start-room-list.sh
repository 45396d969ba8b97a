#!/usr/bin/env bash
# Whether the room list is on screen when the splash gives way to the messenger, for a user with
# many rooms: ivan.petrov with N generated rooms of 20 messages signs in once (the cold sync fills
# the cache), then the program is started again, unlocked with the PIN, and at the splash's end
# the script reads what the program had listed by then (its "joined rooms" log lines) and which
# room rows the window shows right after (the widget listing of the route control). It prints,
# per count, when the splash began and ended, when the first rows and the whole list came, the
# rows shown, and the longest stalls of the UI thread during the start.
#
#   scripts/warm-start-room-list.sh [ROOM_COUNT...]      (default: 12000)
#
# LIST_EVENTS=N gives each room N messages instead of 20 (the warm start of a user with long
# histories: 1,000 rooms x 200).
#
# Fails when the second start synced cold (the cache lost its token) or the list was empty at the
# splash's end. Uses the build in build/ (scripts/build.sh
# first); takes minutes a count (the stand makes the rooms, the first run syncs them cold).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${LUMO_BIN_DIR:-$root/build/bin}
E2E_TIMEOUT=${E2E_TIMEOUT:-900}
source "$root/tests/e2e/lib.sh"

IVAN=ivan.petrov@go.lumo.test

# log_ms LINE: the time a log line of the program carries, in milliseconds since the epoch.
log_ms() {
  TZ=UTC date -d "$(cut -c1-23 <<< "$1")" +%s%3N
}

# joined_lines: "ms<TAB>count" for each "joined rooms" line of the run's log, in order.
joined_lines() {
  local line
  grep -a 'lumo\.messenger\.rooms: joined rooms' "$MOBILE_LOG" | while IFS= read -r line; do
    printf '%s\t%s\n' "$(log_ms "$line")" "$(sed 's/.*joined rooms//' <<< "$line" | wc -w)"
  done
}

# room_rows: how many room rows (their titles) the window shows now.
room_rows() {
  widgets | awk '$1 == "@idRowTitle" { n++ } END { print n + 0 }'
}

# _polled_on: a poll with a token reached the stand.
_polled_on() {
  syncs | jq -e -s 'any(.[]; .query | test("since="))' > /dev/null
}

# _synced_again: the second start's first sync request reached the stand. The warm start hands
# the cached rooms over first and polls after that, so at the moment the list names the last room
# there may be no request of the second start yet.
_synced_again() {
  [ "$(syncs | wc -l)" -gt "$SYNCS_BEFORE" ]
}

measure() {
  local rooms=$LIST_ROOMS
  stand_start
  local last
  last=$(curl -sf --max-time 900 -X POST -H 'Content-Type: application/json' \
    --data "$(jq -nc --arg u "$IVAN" --argjson r "$rooms" --argjson e "${LIST_EVENTS:-20}" '{user: $u, rooms: $r, events: $e}')" \
    "$STAND_URL/_stand/homeserver/generate" | jq -r '.rooms | last') || fail "the stand did not generate $rooms rooms"
  [ -n "$last" ] && [ "$last" != null ] || fail "the stand generated no rooms"
  local joined
  joined="lumo\.messenger\.rooms: joined rooms .*$(sed 's/[.!]/\\&/g' <<< "$last")"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  export E2E_LOGGING="lumo.stall.info=true"

  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_log "$joined"
  # The token is queued for the cache after the reply's rooms, and the next poll goes out after
  # that; the cache's worker writes thousands of rooms for seconds more, which the close waits for.
  wait_until "$E2E_TIMEOUT" _polled_on || fail "no poll after the cold sync"
  mobile_close

  SYNCS_BEFORE=$(syncs | wc -l)
  mobile_start
  unlock 13579
  wait_location /splash
  local splash_at
  splash_at=$(location_ms /splash)
  SHELL_LOCATION=$(location_after /splash)
  SHELL_AT=$(location_ms "$SHELL_LOCATION")
  local shown
  shown=$(room_rows)
  wait_log "$joined"
  local lines first_ms first_count at_end complete_ms
  lines=$(joined_lines)
  first_ms=$(awk -F'\t' '$2 > 0 { print $1; exit }' <<< "$lines")
  first_count=$(awk -F'\t' '$2 > 0 { print $2; exit }' <<< "$lines")
  at_end=$(awk -F'\t' -v end="$SHELL_AT" '$1 <= end { n = $2 } END { print n + 0 }' <<< "$lines")
  complete_ms=$(awk -F'\t' -v all="$rooms" '$2 >= all { print $1; exit }' <<< "$lines")
  local warm
  wait_until "$E2E_TIMEOUT" _synced_again || fail "the second start sent no sync request"
  warm=$(syncs | tail -n +$((SYNCS_BEFORE + 1)) | head -n1 | jq -r .query)
  [[ $warm == *since=* ]] || fail "the second start synced cold: the cache held no token"
  local stalls
  stalls=$(grep -a 'lumo\.stall: stall [0-9]' "$MOBILE_LOG" | sed 's/.*lumo\.stall: //' | sort -t' ' -k2 -n -r | head -n 3 |
    paste -sd';' - || true)
  echo "rooms $rooms: splash $splash_at..$SHELL_AT ms ($((SHELL_AT - splash_at)) ms) -> $SHELL_LOCATION;" \
    "first rows listed $((first_ms - splash_at)) ms after the splash began ($first_count rooms)," \
    "$at_end rooms listed at the splash's end, the list whole $((complete_ms - splash_at)) ms after the splash began;" \
    "room rows shown right after: $shown; longest stalls: ${stalls:-none logged}"
  [ "$at_end" -gt 0 ] || fail "the room list was empty when the splash ended"
  [ "$shown" -gt 0 ] || fail "no room row on screen right after the splash"
}

if [ "${1:-}" = "--inside" ]; then
  e2e_main measure "$@"
  exit
fi

for rooms in "${@:-12000}"; do
  LIST_ROOMS=$rooms e2e_main measure "$bin" "$root" "$bin/notification_host"
done
