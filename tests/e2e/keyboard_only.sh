#!/usr/bin/env bash
# Over the showcase world, the messenger by keyboard alone in the real window, not one mouse event:
# sign-in and PIN, Tab to the room list, the arrows to "Проект Альфа" (as a screen reader reads the
# current row), Enter opens it; a typed "с клавиатуры" and Return reach the stand; Shift+Tab to the
# timeline, PgUp twice leaves the newest message and End comes back to it; Shift+Tab to the header,
# Enter opens the details and Escape comes back with the focus on the header; Shift+F10 on a room
# row opens its actions and Escape gives the focus back to the list on that same row.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"
TEXT="с клавиатуры"

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room path
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "no room \"$ROOM\" in the showcase world"
  path="/messenger/room/${room//:/--}"
  # History of a few screens, so that the page keys have somewhere to go.
  local i
  for i in $(seq 1 40); do
    stand_send pavel.kuznetsov@rf.lumo.test "$room" "Строка истории $i" > /dev/null || fail "the stand took no message"
  done
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM" || fail "no tile of \"$ROOM\""
  # A new message lifts another room's row: Tab still reads the home in its order.
  stand_send pavel.kuznetsov@rf.lumo.test "$(room_id "Отдел разработки")" "Поднимает строку" > /dev/null
  wait_until "$E2E_TIMEOUT" _summary_shown "Поднимает строку" || fail "the lifted row never showed its message"
  tab_order_holds

  tab_until 'VirtualList roomList' Tab
  arrows_to "$ROOM"
  mark_focus
  key Return
  wait_location "$path"
  wait_focus '@idWriteMessage'

  type_cyrillic Cyrillic_es space Cyrillic_ka Cyrillic_el Cyrillic_a Cyrillic_ve Cyrillic_i Cyrillic_a \
    Cyrillic_te Cyrillic_u Cyrillic_er Cyrillic_yeru
  wait_until 5 _field_is "$TEXT" || fail "the field shows \"$(field_text)\" after typing"
  key Return
  wait_until "$E2E_TIMEOUT" _sent "$TEXT" || fail "the stand received no \"$TEXT\": $(sent_bodies | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _newest_is "$TEXT" || fail "the bubble never came to the bottom: $(messages | tail -n3 | tr '\n' '|')"

  tab_until 'TimelineView' shift+Tab
  key Page_Up Page_Up
  wait_until 5 _newest_is_not "$TEXT" || fail "PgUp twice left the newest message at the bottom"
  key End
  wait_until "$E2E_TIMEOUT" _newest_is "$TEXT" || fail "End did not come back to the newest message"

  tab_until 'RoomPage__header' shift+Tab
  key Return
  wait_location "$path/details"
  tab_order_holds
  mark_focus
  key Escape
  wait_log "lumo\.router: back to $path\$"
  wait_focus 'RoomPage__header'
  # It stays there: nothing the page does as it shows again takes it away.
  wait_until 5 _last_focus_is 'RoomPage__header' || fail "the focus left the header: $(last_focus)"

  tab_until 'VirtualList roomList' shift+Tab
  # The room's row reads its newest message, which the list learns from the sync after the send:
  # until then it may read the one before, and change while the menu is open.
  wait_until "$E2E_TIMEOUT" _focused_item_is "$ROOM, Вы: $TEXT" ||
    fail "the list's focused row reads \"$(focused_item)\", not the room with the message sent"
  local row
  row=$(focused_item)
  mark_focus
  key shift+F10
  wait_focus 'quickActionsOverlay'
  mark_focus
  key Escape
  wait_focus 'VirtualList roomList' || fail "the focus did not come back to the room list"
  [ "$(focused_item)" = "$row" ] || fail "the focus came back on \"$(focused_item)\", not on \"$row\""
  no_crash_in_log
}

# tab_order_holds: the program's own check finds Tab going against the reading order nowhere.
tab_order_holds() {
  local checks verdict
  checks=$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)
  route_command check
  wait_until "$E2E_TIMEOUT" _more_checks "$checks" || fail "the page was never checked"
  verdict=$(grep 'lumo\.debug\.routes: page ' "$MOBILE_LOG" | tail -n1 | sed 's/.*lumo\.debug\.routes: //')
  if [[ $verdict == *"Tab goes"* ]]; then
    fail "Tab goes against the reading order: $verdict"
  fi
}
_more_checks() {
  [ "$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)" -gt "$1" ]
}
_summary_shown() {
  widgets @idRowSummary | grep -qF "text=$1"
}

# tab_until WHAT KEY: KEY (Tab or Shift+Tab) until the focus is on WHAT, at most 40 times. Each
# key waits for the focus it moves, not for a time: a stop short of WHAT is known the moment it
# takes the focus.
tab_until() {
  local i
  for i in $(seq 1 40); do
    mark_focus
    key "$2"
    wait_until 3 _focused '.' || true
    _focused "$1" && return 0
  done
  fail "$2 never reached $1: $(grep 'lumo\.focus: focus' "$MOBILE_LOG" | tail -n 5 | tr '\n' '|')"
}

# arrows_to NAME: Down (then Up) until the list's focused row reads as the room's.
arrows_to() {
  local direction i
  for direction in Down Up; do
    for i in $(seq 1 30); do
      [[ "$(focused_item)" == "$1"* ]] && return 0
      key "$direction"
    done
  done
  fail "the arrows never reached \"$1\" (the row reads \"$(focused_item)\")"
}

last_focus() {
  grep 'lumo\.focus: focus' "$MOBILE_LOG" | tail -n1 | sed 's/.*lumo\.focus: //'
}
_last_focus_is() {
  [[ "$(last_focus)" == *"$1"* ]]
}
_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_focused_item_is() {
  [ "$(focused_item)" = "$1" ]
}
type_cyrillic() {
  local sym
  for sym in "$@"; do
    xdotool key --delay 120 "$sym"
    sleep 0.1
  done
}
field_text() {
  widgets @idWriteMessage | awk '!found && $1 == "@idWriteMessage" { print substr($0, index($0, "text=") + 5); found = 1 }'
}
_field_is() {
  [ "$(field_text)" = "$1" ]
}
sent_bodies() {
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -r '.[] | select(.method == "PUT" and (.path | test("/send/m\\.room\\.message/"))) | .body | fromjson | .body'
}
_sent() {
  sent_bodies | grep -qxF "$1"
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
}
_newest_is_not() {
  [ "$(messages | tail -n1)" != "$1" ]
}

e2e_main flow "$@"
