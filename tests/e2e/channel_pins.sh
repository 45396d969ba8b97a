#!/usr/bin/env bash
# Over the showcase world, the channel "Офис и быт" with its rules and three pinned messages: the bar
# under the app bar shows the rules; a drag leftwards across it brings the pins without opening the
# details; the arrow keys turn it back and forth; a tap on the pins jumps the chat to the next one.
source "$(dirname "$0")/lib.sh"

ROOM="Офис и быт"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  export E2E_LOGGING="lumo.messenger.room.history.debug=true"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  # Far down the list: opened by its address.
  route_command "go /messenger/room/${room//:/--}"
  wait_location "/messenger/room/${room//:/--}"
  local xy
  wait_until "$E2E_TIMEOUT" _widget_shown RoomPinnedRules || fail "the channel shows no rules card"

  # A drag leftwards across the rules: the pins, and no details page.
  xy=$(at RoomPinnedRules)
  local x=${xy% *} y=${xy#* } step
  xdotool mousemove --sync "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove --sync $((x - step * 25)) "$y"
    sleep 0.05
  done
  xdotool mouseup 1
  wait_until 5 _widget_shown PinnedEvents || fail "the drag did not bring the pins"
  if _widget_shown RoomPinnedRules; then fail "the rules still show beside the pins"; fi
  sleep 1
  if locations | tail -n +$((SEEN + 1)) | grep -q details; then fail "the drag opened the details: $(locations | tail -n2 | tr '\n' ' ')"; fi

  # The bar took the focus with the press: the arrows turn it.
  key Left
  wait_until 5 _widget_shown RoomPinnedRules || fail "Left did not bring the rules back"
  key Right
  wait_until 5 _widget_shown PinnedEvents || fail "Right did not bring the pins"

  # A tap on the pins jumps to the next pinned message.
  local jumps
  jumps=$(grep -c 'проскроллились к эвенту' "$MOBILE_LOG" || true)
  click_widget PinnedEvents
  wait_until "$E2E_TIMEOUT" _jumped_more_than "$jumps" || fail "the tap on the pins jumped nowhere"
}

_jumped_more_than() {
  [ "$(grep -c 'проскроллились к эвенту' "$MOBILE_LOG" || true)" -gt "$1" ]
}

e2e_main flow "$@"
