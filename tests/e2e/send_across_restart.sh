#!/usr/bin/env bash
# With the stand stopped, "не потеряется" is typed and sent in an open room and the send fails, and
# an edit of the user's own "черновик" to "исправлено" fails back into the field; the program is
# closed, the stand started again and the program started: both show failed, the stand holds
# neither; "Повторить" of each one's menu, pressed where it is drawn, sends it, and the stand holds
# each once.
source "$(dirname "$0")/lib.sh"

TEXT="не потеряется"
DRAFT="черновик"
EDITED="исправлено"

flow() {
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  stand_send ivan.petrov@go.lumo.test "$room" "$DRAFT" > /dev/null
  start_signed_in
  after sync first_sync
  open_room "Проектная группа" "$room"

  local port=$STAND_PORT
  stand_stop
  after sync wait_log 'lumo\.messenger\.sync: .*Нет соединения' 20
  click_field
  xdotool key --delay 120 Cyrillic_en Cyrillic_ie space Cyrillic_pe Cyrillic_o Cyrillic_te Cyrillic_ie \
    Cyrillic_er Cyrillic_ya Cyrillic_ie Cyrillic_te Cyrillic_es Cyrillic_ya
  wait_until 10 _field_is "$TEXT" || fail "the field shows \"$(field_text)\" after typing"
  key Return
  wait_until "$E2E_TIMEOUT" _bubble_shown "$TEXT" || fail "the message's bubble never showed"
  dismiss_error
  # The edit fails too, and its text goes back into the field, as a failed edit does.
  menu_pick "$DRAFT" "Редактировать"
  wait_until 10 _field_is "$DRAFT" || fail "editing did not put \"$DRAFT\" into the field: \"$(field_text)\""
  slow_type "$EDITED"
  wait_until 10 _field_is "$EDITED" || fail "the field shows \"$(field_text)\" after typing the edit"
  key Return
  dismiss_error
  wait_until "$E2E_TIMEOUT" _field_is "$EDITED" || fail "the failed edit is not back in the field"
  mobile_close
  after quit clean_exit

  stand_start "$port"
  restart_to_shell 13579
  open_room "Проектная группа" "$room"
  wait_until "$E2E_TIMEOUT" _bubble_shown "$TEXT" ||
    fail "the unsent message is gone after the restart: $(messages | tr '\n' '|')"
  wait_until "$E2E_TIMEOUT" _bubble_shown "$EDITED" ||
    fail "the unsent edit is gone after the restart: $(messages | tr '\n' '|')"
  # Shown as not sent: their placeholders, not the server's copies, which the stand never got.
  [ "$(bubble_sent "$TEXT")" = 0 ] || fail "the kept message shows as sent"
  [ "$(bubble_sent "$EDITED")" = 0 ] || fail "the kept edit shows as sent"
  [ "$(held "$room" "$TEXT")" -eq 0 ] || fail "the stand holds the message before any retry"
  [ "$(edits_held "$room")" -eq 0 ] || fail "the stand holds the edit before any retry"

  menu_pick "$TEXT" "Повторить"
  wait_until "$E2E_TIMEOUT" _held_once "$room" "$TEXT" || fail "\"Повторить\" did not send the message once: $(held "$room" "$TEXT")"
  wait_until "$E2E_TIMEOUT" _sent_shown "$TEXT" || fail "the retried message still shows as not sent"
  menu_pick "$EDITED" "Повторить"
  wait_until "$E2E_TIMEOUT" _edit_held_once "$room" || fail "\"Повторить\" did not send the edit once: $(edits_held "$room")"
  # The edit's placeholder goes and the message it edits shows its new text.
  wait_until "$E2E_TIMEOUT" _sent_shown "$EDITED" || fail "the edited message does not show its new text as sent"
  [ "$(messages | grep -cxF "$EDITED")" -eq 1 ] || fail "the edit shows twice: $(messages | tr '\n' '|')"
  mobile_close
  after quit clean_exit
}

# menu_pick TEXT ROW: the row of the quick actions of the message showing TEXT, pressed where the
# menu draws it.
menu_pick() {
  local xy row
  row=$(at @idMSGText "$1")
  [ -n "$row" ] || fail "no message \"$1\" on screen: $(messages | tr '\n' '|')"
  # The bubble holds the menu, not the whole row: the wrap nearest the row's middle, at its height.
  xy=$(widgets quickActionsWrap | awk -v x="${row% *}" -v y="${row#* }" '
    { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) split(substr($i, 4), at, ",")
      d = (at[2] > y ? at[2] - y : y - at[2]) + (at[1] > x ? at[1] - x : x - at[1]) / 10
      if (best == "" || d < best) { best = d; pick = at[1] " " at[2] } }
    END { print pick }')
  [ -n "$xy" ] || fail "the message \"$1\" has no menu"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 3
  wait_until 10 _menu_row "$2" || fail "the menu of \"$1\" has no \"$2\": $(widgets quickActions | sed 's/.*text=//')"
  # The menu glides into place: pressed once it stands still.
  wait_until 10 _row_settled "$2" || fail "the menu's \"$2\" never came to rest"
  row=$SETTLED
  # shellcheck disable=SC2086
  xdotool mousemove --sync $row click 1
  # On a busy machine the glide can still be under way when the place reads the same twice: a
  # click that found the row elsewhere leaves the menu open, and the row is pressed again at rest.
  local tries=1
  while ! wait_until 3 _menu_closed; do
    [ "$tries" -lt 3 ] || fail "\"$2\" left the menu open"
    tries=$((tries + 1))
    wait_until 10 _row_settled "$2" || fail "the menu's \"$2\" never came to rest"
    # shellcheck disable=SC2086
    xdotool mousemove --sync $SETTLED click 1
  done
}
# dismiss_error: the failed send's "Произошла ошибка", closed by its button.
dismiss_error() {
  wait_until "$E2E_TIMEOUT" _widget_shown @idModalBtn || fail "the failed send told nothing"
  click_widget @idModalBtn
  wait_until 10 _no_dialog || fail "the error dialog stayed"
}
_no_dialog() {
  [ -z "$(at @idModalBtn)" ]
}
_menu_row() {
  [ -n "$(at @idQuickAction "$1")" ]
}
_row_settled() {
  local first
  first=$(at @idQuickAction "$1")
  sleep 0.2
  SETTLED=$(at @idQuickAction "$1")
  [ -n "$first" ] && [ "$first" = "$SETTLED" ]
}
_menu_closed() {
  [ -z "$(at quickActions)" ]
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
  widgets @idWriteMessage | awk '!found && $1 == "@idWriteMessage" { print substr($0, index($0, "text=") + 5); found = 1 }'
}
_field_is() {
  [ "$(field_text)" = "$1" ]
}
_bubble_shown() {
  messages | grep -qxF "$1"
}
# bubble_sent TEXT: the sent mark (1 or 0) of the bubble showing the text.
bubble_sent() {
  widgets @idMSGText | awk -v t="$1" '$1 == "@idMSGText" && substr($0, index($0, "text=") + 5) == t {
      for (i = 2; i <= NF; i++) if ($i ~ /^sent=/) s = substr($i, 6) } END { print s }'
}
_sent_shown() {
  [ "$(bubble_sent "$1")" = 1 ]
}
# held ROOM TEXT: how many of the stand's messages in the room say the text (an edit's new content
# not counted twice).
held() {
  stand_get "/_stand/homeserver/rooms/${1//:/%3A}" |
    jq --arg t "$2" '[.. | objects | select(.msgtype? and .body? == $t and (has("m.new_content") | not))] | length'
}
_held_once() {
  [ "$(held "$1" "$2")" -eq 1 ]
}
# edits_held ROOM: how many of the stand's events in the room edit a message to the edit's text.
edits_held() {
  stand_get "/_stand/homeserver/rooms/${1//:/%3A}" |
    jq --arg t "$EDITED" '[.. | objects | select(."m.new_content"?.body? == $t)] | length'
}
_edit_held_once() {
  [ "$(edits_held "$1")" -eq 1 ]
}

e2e_main flow "$@"
