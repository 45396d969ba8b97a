#!/usr/bin/env bash
# Over the showcase world, in "Проект Альфа": three of the user's messages chosen by the message
# menu's "Выбрать" and two clicks are forwarded by the selection line's "Переслать" to "Отдел
# разработки", where they arrive in their order; then two chosen ones go by "Удалить" and its
# confirmation, with one redaction each. The line keeps its size whatever the count.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"
TARGET="Отдел разработки"
ME=ivan.petrov@go.lumo.test

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room target
  room=$(room_id "$ROOM")
  target=$(room_id "$TARGET")
  [ -n "$room" ] && [ -n "$target" ] || fail "the showcase world lacks \"$ROOM\" or \"$TARGET\""
  local text
  for text in один два три; do
    stand_send "$ME" "$room" "$text" > /dev/null
  done
  start_signed_in
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  wait_until "$E2E_TIMEOUT" _newest_is "три" || fail "the user's messages never showed: $(messages | tail -n3 | tr '\n' '|')"
  BUBBLE_RIGHT=$(at @idSendMessageBtn | cut -d' ' -f1)

  choose_by_menu "один"
  click_message "два"
  wait_until 10 _line_fits || fail "the selection line with two chosen: $(widgets RoomPage__multiActionLine)"
  click_message "три"
  wait_until 10 _line_fits || fail "the selection line with three chosen: $(widgets RoomPage__multiActionLine)"
  click_widget selectionForward
  wait_until "$E2E_TIMEOUT" _picker_row_shown "$TARGET" || fail "the picker shows no \"$TARGET\""
  local xy
  xy=$(at @idRoomPickerTitle "$TARGET")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  # The button takes taps once a room is ticked; then "Переслать сообщения" asks first.
  wait_until 10 _forward_asked || fail "\"Переслать\" asked nothing"
  click_widget @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _forwarded_are "$target" "один два три" ||
    fail "\"$TARGET\" received \"$(forwarded "$target" | tr '\n' ' ')\", not the three in order"
  # The forward's snack bar ("Сообщения пересланы") floats over the selection line for its two
  # seconds, and a click on "Удалить" under it lands on the notice: as a user, the flow waits for
  # it to go. It shows in the turn that closes the picker, so once the picker is gone it has come.
  wait_until "$E2E_TIMEOUT" _widget_gone @idRoomPickerTitle || fail "the picker stayed after the forward"
  wait_until "$E2E_TIMEOUT" _widget_gone ZanthSnackBarSurface || fail "the forward's snack bar never went"

  # Back in the room if the forward left it: two of them deleted.
  if ! _widget_shown @idWriteMessage || [ "$(at @idChatName)" = "" ]; then
    key Escape
  fi
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || true
  if ! messages | grep -qxF "один"; then
    open_tile "$ROOM" "$room"
  fi
  wait_until "$E2E_TIMEOUT" _newest_is "три" || fail "back in \"$ROOM\": $(messages | tail -n3 | tr '\n' '|')"
  choose_by_menu "один"
  click_message "два"
  wait_until 10 _line_fits || fail "the selection line with two chosen for deletion"
  click_widget selectionDelete
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "no confirmation of the deletion"
  click_widget @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _redactions_are 2 || fail "$(redactions) redactions, not two"
}

_title_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
}
_forward_asked() {
  _widget_shown @idConfirmBtn && return 0
  click_widget @idRoomPickerAction
  wait_until 2 _widget_shown @idConfirmBtn
}
_picker_row_shown() {
  [ -n "$(at @idRoomPickerTitle "$1")" ]
}

open_tile() {
  local name=$1 room=$2 xy
  xy=$(at @idRowTitle "$name")
  [ -n "$xy" ] || fail "no tile of \"$name\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$room" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _widget_shown @idWriteMessage || fail "\"$name\" shows no input field"
}

# bubble_at TEXT: "x y" inside the bubble of the user's own message with that text: the row spans
# the chat, the bubble ends at its right, under the send button's column.
# Where the user's bubbles end: under the send button, taken while it shows (in selection mode the
# line stands in the input bar's place).
BUBBLE_RIGHT=
bubble_at() {
  local row
  row=$(at @idMSGText "$1")
  [ -n "$row" ] && [ -n "$BUBBLE_RIGHT" ] || return 0
  echo "$((BUBBLE_RIGHT - 30)) ${row#* }"
}

click_message() {
  local xy
  xy=$(bubble_at "$1")
  [ -n "$xy" ] || fail "no message \"$1\" on screen: $(messages | tr '\n' '|')"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}

# choose_by_menu TEXT: the message's menu by a right click, then its "Выбрать" by the keyboard.
choose_by_menu() {
  local xy titles index
  xy=$(bubble_at "$1")
  [ -n "$xy" ] || fail "no message \"$1\" on screen"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 3
  wait_until 10 _widget_shown quickActions || fail "no menu on \"$1\""
  titles=$(widgets quickActions | awk '{ print substr($0, index($0, "text=") + 5); exit }')
  index=$(awk -v want="Выбрать" 'BEGIN { RS = " [|] " } { sub(/\n$/, ""); if ($0 == want) { print NR; exit } }' <<< "$titles")
  [ -n "$index" ] || fail "the menu of \"$1\" has no \"Выбрать\": $titles"
  local i
  for ((i = 0; i < index; i++)); do
    key Down
  done
  key Return
  wait_until 10 _widget_shown selectionForward || wait_until 10 _widget_shown selectionDelete ||
    fail "\"Выбрать\" gave no selection line"
}

# _line_fits: the selection line is as tall as its buttons, not a strip of its margins.
_line_fits() {
  local line button
  line=$(widgets RoomPage__multiActionLine | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[2] } }' | head -n1)
  button=$(widgets selectionForward | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[2] } }' | head -n1)
  [ -n "$line" ] && [ -n "$button" ] && [ $((line - button)) -le 10 ] && [ $((button - line)) -le 10 ]
}

# forwarded ROOM: the texts the program forwarded to the room, in order (a forward goes to all its
# rooms in one request that names them).
forwarded() {
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -r --arg r "$1" '.[] | select(.method == "PUT" and (.path | test("/rooms/send/m\\.room\\.message/"))) | .body | fromjson
      | select((.rooms // []) | index($r)) | select(.msgtype == "m.forward_message") | .body | fromjson | .text'
}
_forwarded_are() {
  [ "$(forwarded "$1" | tr '\n' ' ' | sed 's/ $//')" = "$2" ]
}
redactions() {
  stand_get "/_stand/requests?path=/_matrix/client/" | jq '[.[] | select(.method == "PUT" and (.path | test("/redact/")))] | length'
}
_redactions_are() {
  [ "$(redactions)" -ge "$1" ]
}

e2e_main flow "$@"
