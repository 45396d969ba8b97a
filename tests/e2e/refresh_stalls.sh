#!/usr/bin/env bash
# Over the showcase world and 2,000 rooms more, with "Проект Альфа" open beside the home list: one
# pull-down of the list (five wheel notches up at its top) reads the rooms again, and the program's
# own stall meter (lumo.stall) reports the UI thread's longest stall from the gesture until the
# refresh's sync has settled. The figure is printed ("e2e: longest UI stall ..."), not judged: the
# goal lives in the benchmark. The flow fails when the refresh loses the chat or its names.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"
ME=ivan.petrov@go.lumo.test
export E2E_LOGGING="lumo.stall.info=true"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  # Looked for before the 2,000 more: the walk asks the stand for each room.
  curl -sf --max-time 60 -X POST -H 'Content-Type: application/json' \
    -d "{\"user\": \"$ME\", \"rooms\": 2000, \"events\": 3}" "$STAND_URL/_stand/homeserver/generate" > /dev/null ||
    fail "the stand generated no rooms"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  wait_log 'lumo\.stall: stall meter on'
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until 120 _tile_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  wait_until "$E2E_TIMEOUT" _has_messages || fail "\"$ROOM\" shows no messages"
  wait_until 120 _quiet_after_full || fail "the first sync never settled"

  local before xy now
  before=$(full_syncs)
  xy=$(at @idRowTitle "$ROOM")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy
  mark_stalls
  xdotool click --repeat 5 --delay 120 4
  wait_until "$E2E_TIMEOUT" _full_syncs_above "$before" || fail "the wheel at the top of the list refreshed nothing"
  wait_until 120 _quiet_after_full || fail "the refresh's sync never settled"
  now=$(syncs | wc -l)
  wait_syncs $((now + 1)) 60
  report_stalls "for a pull-down refresh over $(stand_get /_stand/homeserver | jq '.rooms | length') rooms"
  wait_until "$E2E_TIMEOUT" _has_messages || fail "the chat lost its messages with the refresh"
  _tile_shown "$ROOM" || fail "the refresh lost the tile of \"$ROOM\""
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
open_tile() {
  local name=$1 room=$2 xy
  xy=$(at @idRowTitle "$name")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$room" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _widget_shown @idWriteMessage || fail "\"$name\" shows no input field"
}
_has_messages() {
  [ "$(messages | wc -l)" -ge 1 ]
}
full_syncs() {
  syncs | jq -c 'select((.query | test("full_state=true")) and (.query | test("not_rooms") | not))' | wc -l
}
_full_syncs_above() {
  [ "$(full_syncs)" -gt "$1" ]
}
_quiet_after_full() {
  syncs | jq -s -e '(map(.query | test("full_state=true")) | rindex(true)) as $last
    | $last != null and length > $last + 1' > /dev/null
}
mark_stalls() {
  STALLS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
}
report_stalls() {
  local figures longest cpu count
  figures=$(tail -n +"${STALLS_FROM:-1}" "$MOBILE_LOG" |
    sed -n 's/.*lumo\.stall: stall \([0-9]*\) ms at [0-9:.]* cpu \([0-9]*\) ms.*/\1 \2/p' |
    sort -n | awk '{ n++; max = $1; cpu = $2 } END { printf "%d %d %d", max, cpu, n }')
  read -r longest cpu count <<< "$figures"
  echo "e2e: longest UI stall $1: $longest ms, $cpu ms of it working ($count stalls over 30 ms)"
}

e2e_main flow "$@"
