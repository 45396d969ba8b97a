#!/usr/bin/env bash
# With the stand stopped, "не потеряется" is typed and sent in an open room and the send fails; the
# program is closed, the stand started again and the program started: the message is still there,
# not sent, and the stand does not hold it.
source "$(dirname "$0")/lib.sh"

TEXT="не потеряется"

flow() {
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync_within 3000
  open_room "Проектная группа" "$room"

  local port=$STAND_PORT
  stand_stop
  after sync wait_log 'lumo\.messenger\.sync: .*Нет соединения' 20
  click_field
  xdotool key --delay 120 Cyrillic_en Cyrillic_ie space Cyrillic_pe Cyrillic_o Cyrillic_te Cyrillic_ie \
    Cyrillic_er Cyrillic_ya Cyrillic_ie Cyrillic_te Cyrillic_es Cyrillic_ya
  wait_until 10 _field_is "$TEXT" || fail "the field shows \"$(field_text)\" after typing"
  key Return
  wait_until "$E2E_TIMEOUT" _bubble_shown || fail "the message's bubble never showed"
  mobile_close
  after quit clean_exit

  stand_start "$port"
  restart_to_shell 13579
  open_room "Проектная группа" "$room"
  wait_until "$E2E_TIMEOUT" _bubble_shown || fail "the unsent message is gone after the restart: $(messages | tr '\n' '|')"
  # Shown as not sent: its placeholder, not the server's copy, which the stand never got.
  [ "$(bubble_sent)" = 0 ] || fail "the kept message shows as sent"
  [ "$(held "$room")" -eq 0 ] || fail "the stand holds the message before any retry"
  mobile_close
  after quit clean_exit
}

open_room() {
  local name=$1 room=$2 seen xy
  seen=$(locations | wc -l)
  wait_until "$E2E_TIMEOUT" _tile_shown "$name" || fail "no tile of \"$name\""
  xy=$(at @idRowTitle "$name")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_shown "$room" "$seen" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _field_shown || fail "\"$name\" shows no input field"
}
_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_room_shown() {
  locations | tail -n +$(($2 + 1)) | grep -qxF "/messenger/room/${1//:/--}"
}
_field_shown() {
  [ -n "$(at @idWriteMessage)" ]
}
click_field() {
  local xy
  xy=$(at @idWriteMessage)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}
field_text() {
  widgets | awk '!found && $1 == "@idWriteMessage" { print substr($0, index($0, "text=") + 5); found = 1 }'
}
_field_is() {
  [ "$(field_text)" = "$1" ]
}
_bubble_shown() {
  messages | grep -qxF "$TEXT"
}
# bubble_sent: the sent mark (1 or 0) of the bubble showing the text.
bubble_sent() {
  widgets | awk -v t="$TEXT" '$1 == "@idMSGText" && substr($0, index($0, "text=") + 5) == t {
      for (i = 2; i <= NF; i++) if ($i ~ /^sent=/) s = substr($i, 6) } END { print s }'
}
# held ROOM: how many of the stand's events in the room carry the text.
held() {
  stand_get "/_stand/homeserver/rooms/${1//:/%3A}" | jq --arg t "$TEXT" '[.. | objects | select(.body? == $t)] | length'
}

e2e_main flow "$@"
