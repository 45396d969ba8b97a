#!/usr/bin/env bash
# Over the showcase world, a room opened from the home column takes a typed "Привет" and Return:
# the stand receives exactly that text message and the bubble shows it, then leaves its sending
# state; another member's message shows at the bottom with the next poll; the room's unread badge
# on its tile is gone once it was read to the newest; a draft typed in one room is still there after
# another room was opened and the first reopened.
source "$(dirname "$0")/lib.sh"

ROOM_A="Отдел разработки"
ROOM_B="Проект Альфа"
SENDER=pavel.kuznetsov@rf.lumo.test

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room_a room_b
  room_a=$(room_id "$ROOM_A")
  room_b=$(room_id "$ROOM_B")
  [ -n "$room_a" ] && [ -n "$room_b" ] || fail "the showcase world lacks \"$ROOM_A\" or \"$ROOM_B\""
  start_signed_in
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM_A" || fail "no tile of \"$ROOM_A\""
  wait_until "$E2E_TIMEOUT" _counter_is "$ROOM_A" 3 || fail "\"$ROOM_A\" shows the counter \"$(tile_counter "$ROOM_A")\", not its 3 unread"

  open_room "$ROOM_A" "$room_a"
  send_by_return "$room_a"
  others_message_shows "$room_a"
  draft_stays "$room_a" "$room_b"
  badge_gone "$ROOM_A"
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
field_text() {
  widgets @idWriteMessage | awk '!found && $1 == "@idWriteMessage" { print substr($0, index($0, "text=") + 5); found = 1 }'
}

open_room() {
  local name=$1 room=$2 seen
  seen=$(locations | wc -l)
  local xy
  xy=$(at @idRowTitle "$name")
  [ -n "$xy" ] || fail "no tile of \"$name\" to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_shown "$room" "$seen" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _field_shown || fail "\"$name\" shows no input field: $(widgets | cut -d' ' -f1 | sort -u | tr '\n' ' ')"
}
_room_shown() {
  locations | tail -n +$(($2 + 1)) | grep -qxF "/messenger/room/${1//:/--}"
}
_field_shown() {
  [ -n "$(at @idWriteMessage)" ]
}

# type_cyrillic KEYSYM...: one letter at a time, each given time to land: xdotool maps a spare
# key code to each letter, and one mapped too soon after the last takes the last one's place.
type_cyrillic() {
  local sym
  for sym in "$@"; do
    xdotool key --delay 120 "$sym"
    sleep 0.1
  done
}

click_field() {
  local xy
  xy=$(at @idWriteMessage)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}

# sent_bodies: the bodies of the text messages the program sent, one a line (its only room with a
# send in this flow is the first one).
sent_bodies() {
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -c '.[] | select(.method == "PUT" and (.path | test("/send/m\\.room\\.message/"))) | .body | fromjson'
}

send_by_return() {
  local room=$1
  click_field
  type_cyrillic shift+Cyrillic_pe Cyrillic_er Cyrillic_i Cyrillic_ve Cyrillic_ie Cyrillic_te
  wait_until 5 _field_is "Привет" || fail "the field shows \"$(field_text)\" after typing"
  key Return
  wait_until "$E2E_TIMEOUT" _sent_once "$room" || fail "the stand received no text message: $(sent_bodies "$room" | tr '\n' ' ')"
  local body
  body=$(sent_bodies "$room" | tail -n1)
  jq -e '.msgtype == "m.text" and .body == "Привет"' <<< "$body" > /dev/null ||
    fail "the stand received $body, not the typed text"
  wait_until "$E2E_TIMEOUT" _newest_is "Привет" || fail "the bubble never showed: $(messages | tail -n3 | tr '\n' '|')"
  wait_until "$E2E_TIMEOUT" _newest_sent || fail "the bubble never left its sending state"
  [ -z "$(field_text)" ] || fail "the field kept \"$(field_text)\" after the send"
}
_sent_once() {
  [ "$(sent_bodies "$1" | wc -l)" -ge 1 ]
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
}
# newest_sent: 1 when the newest row on screen has reached the server, 0 while it is sending.
newest_sent() {
  widgets @idMSGText | awk '$1 == "@idMSGText" {
      for (i = 2; i <= NF; i++) { if ($i ~ /^at=/) { split(substr($i, 4), xy, ",") } if ($i ~ /^sent=/) s = substr($i, 6) }
      printf "%d\t%s\n", xy[2], s }' | sort -n | tail -n1 | cut -f2
}
_newest_sent() {
  [ "$(newest_sent)" = 1 ]
}
# tile_counter NAME: the unread counter on the tile of that room (the one beside its title), or
# nothing.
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
_counter_gone() {
  _tile_shown "$1" && [ -z "$(tile_counter "$1")" ]
}

others_message_shows() {
  local room=$1 text="Вижу, спасибо"
  stand_send "$SENDER" "$room" "$text" > /dev/null
  wait_until 5 _newest_is "$text" || fail "another member's message did not come to the bottom: $(messages | tail -n3 | tr '\n' '|')"
}

draft_stays() {
  local room_a=$1 room_b=$2
  click_field
  type_cyrillic Cyrillic_che Cyrillic_ie Cyrillic_er Cyrillic_en Cyrillic_o Cyrillic_ve Cyrillic_i Cyrillic_ka
  wait_until 5 _field_is "черновик" || fail "the field shows \"$(field_text)\", not the draft"
  key Escape
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM_B" || fail "no tile of \"$ROOM_B\" after leaving the room"
  open_room "$ROOM_B" "$room_b"
  [ -z "$(field_text)" ] || fail "\"$ROOM_B\" shows the other room's draft \"$(field_text)\""
  key Escape
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM_A" || fail "no tile of \"$ROOM_A\" after leaving \"$ROOM_B\""
  open_room "$ROOM_A" "$room_a"
  wait_until 5 _field_is "черновик" || fail "\"$ROOM_A\" lost its draft: \"$(field_text)\""
}
_field_is() {
  [ "$(field_text)" = "$1" ]
}

# badge_gone NAME: back in the list, the room read to its newest message shows no unread counter
# once the next sync has told the list.
badge_gone() {
  key Escape
  wait_until "$E2E_TIMEOUT" _counter_gone "$1" || fail "\"$1\" still shows the counter \"$(tile_counter "$1")\" after it was read"
}

e2e_main flow "$@"
