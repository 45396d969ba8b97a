#!/usr/bin/env bash
# Over the showcase world, a room read to its newest message gets three new ones from another member;
# opened again it opens at the first of them: a screen reader reads the divider "Непрочитанные
# сообщения" as showing, and on the screen it stands right above the three new messages, the oldest
# first under it.
source "$(dirname "$0")/lib.sh"

ROOM="Отдел разработки"
DIVIDER="Непрочитанные сообщения"
SENDER=pavel.kuznetsov@rf.lumo.test
NEW=("Первое новое" "Второе новое" "Третье новое")

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  # The bridge speaks only when asked to: no screen reader announced itself on this bus.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM" || fail "no tile of \"$ROOM\""
  wait_until "$E2E_TIMEOUT" _counter_is "$ROOM" 3 || fail "\"$ROOM\" shows the counter \"$(tile_counter "$ROOM")\", not its 3 unread"

  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  # Read to the newest: the room marks it read, and back in the list its counter goes.
  open_room
  wait_until "$E2E_TIMEOUT" _marker_sent "$room" || fail "the open room sent no read marker"
  key Escape
  wait_until "$E2E_TIMEOUT" _counter_gone "$ROOM" || fail "\"$ROOM\" kept the counter \"$(tile_counter "$ROOM")\" after it was read"
  local text
  for text in "${NEW[@]}"; do
    stand_send "$SENDER" "$room" "$text" > /dev/null
    sleep 0.01
  done
  wait_until "$E2E_TIMEOUT" _counter_is "$ROOM" 3 || fail "\"$ROOM\" shows the counter \"$(tile_counter "$ROOM")\", not its 3 new"

  open_room
  wait_until "$E2E_TIMEOUT" _divider_read ||
    fail "no \"$DIVIDER\" read in the open room: $(atspi dump | grep -v '^filler		' | head -n 40)"
  wait_until "$E2E_TIMEOUT" _three_under_divider ||
    fail "the divider at y=$(divider_y) does not stand over the three new messages; the rows read: $(messages_at | tr '\n' '|')"
  [ "$(messages_below "$(divider_y)" | tr '\n' '|')" = "$(printf '%s|' "${NEW[@]}")" ] ||
    fail "under the divider: $(messages_below "$(divider_y)" | tr '\n' '|'), not the three new messages in order"
  kill -0 "$MOBILE_PID" 2> /dev/null || fail "the program ended"
}

atspi() {
  timeout 20 /usr/bin/python3 "$(dirname "$0")/atspi_read.py" "$1" "$MOBILE_PID" "${@:2}"
}
_divider_read() {
  local tree
  tree=$(atspi dump) || return 1
  grep -qF "	$DIVIDER	" <<< "$tree"
}
# divider_y: the screen y of the divider's middle, as the reader places it.
divider_y() {
  local box
  box=$(atspi where "$DIVIDER" | head -n1) || return 1
  awk '{ print int($2 + $4 / 2) }' <<< "$box"
}

open_room() {
  local xy seen
  seen=$(locations | wc -l)
  xy=$(at @idRowTitle "$ROOM")
  [ -n "$xy" ] || fail "no tile of \"$ROOM\" to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _opened "$seen" || fail "the click did not open \"$ROOM\""
  wait_until "$E2E_TIMEOUT" _field_shown || fail "\"$ROOM\" shows no input field"
}
_opened() {
  [ "$(locations | tail -n +$(($1 + 1)) | grep -c '^/messenger/room/')" -ge 1 ]
}
_field_shown() {
  [ -n "$(at @idWriteMessage)" ]
}
_marker_sent() {
  [ "$(stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -c '.[] | select(.method == "POST" and (.path | contains("/read_markers")))' | wc -l)" -ge 1 ]
}
_counter_gone() {
  _tile_shown "$1" && [ -z "$(tile_counter "$1")" ]
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
tile_counter() {
  widgets | awk -v name="$1" '
    $1 == "@idRowTitle" && substr($0, index($0, "text=") + 5) == name {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); ty = xy[2] } }
    $1 == "@idRowCounter" {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ",") }
      n++; cy[n] = xy[2]; ct[n] = substr($0, index($0, "text=") + 5) }
    END { if (ty == "") exit
      for (k = 1; k <= n; k++) if (cy[k] - ty < 40 && ty - cy[k] < 40) { print ct[k]; exit } }'
}
_counter_is() {
  [ "$(tile_counter "$1")" = "$2" ]
}
# messages_at: "y<TAB>text" of the timeline's message texts on screen, top down.
messages_at() {
  widgets @idMSGText | awk '$1 == "@idMSGText" {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ",") }
      printf "%d\t%s\n", xy[2], substr($0, index($0, "text=") + 5) }' | sort -n
}
# messages_below Y: the texts of the messages under that screen y, top down.
messages_below() {
  messages_at | awk -F '\t' -v y="$1" '$1 > y { print $2 }'
}
_three_under_divider() {
  local y
  y=$(divider_y) || return 1
  [ -n "$y" ] && [ "$(messages_below "$y" | wc -l)" -eq 3 ]
}

e2e_main flow "$@"
