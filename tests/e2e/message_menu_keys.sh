#!/usr/bin/env bash
# Keyboard only in "Проект Альфа": Shift+Tab from the field to the timeline, Up to the newest
# message, then Shift+F10 and the Menu key each open that message's quick-actions menu, and Escape
# closes it with the focus back in the timeline. Then by keys alone: the menu's "Ответить" chosen by
# the arrows and Return, a reply typed and sent by Return (the server gets it as a reply); the
# menu's "Выбрать", End and Space add the newest message (two selected), and Tab reaches
# "Переслать", whose Return opens the room picker; there Tab and Space tick a room, and Tab, the
# picker's "Переслать" and the dialog's Return forward the two.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  start_signed_in
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  wait_until "$E2E_TIMEOUT" _widget_shown @idMSGText || fail "\"$ROOM\" shows no messages"

  # The chat opens with the focus in its field.
  wait_focus @idWriteMessage
  local menu_key
  for menu_key in shift+F10 Menu; do
    mark_focus
    key shift+Tab
    wait_focus TimelineView
    key Up
    key "$menu_key"
    wait_until "$E2E_TIMEOUT" _widget_shown quickActionsOverlay || fail "$menu_key opened no menu on the message"
    mark_focus
    key Escape
    wait_until "$E2E_TIMEOUT" _menu_gone || fail "Escape left the menu open"
    wait_focus TimelineView
    # Back to the field for the next key.
    mark_focus
    click_widget @idWriteMessage
    wait_focus @idWriteMessage
  done

  mark_focus
  key shift+Tab
  wait_focus TimelineView
  key Up
  key shift+F10
  choose_in_menu "Ответить"
  wait_focus @idWriteMessage
  wait_until "$E2E_TIMEOUT" _widget_shown @idCloseReplyOrEdit || fail "\"Ответить\" showed no reply above the field"
  type_text "reply by keys"
  key Return
  wait_until "$E2E_TIMEOUT" _reply_sent "reply by keys" || fail "the reply typed and sent by keys did not reach the server as a reply"
  # The server's copy replaces the one sent, and a move of the timeline closes a menu: it comes first.
  wait_until "$E2E_TIMEOUT" _bubble_sent "reply by keys" || fail "the reply never showed as sent"

  mark_focus
  key shift+Tab
  wait_focus TimelineView
  key Up
  key shift+F10
  choose_in_menu "Выбрать"
  wait_until "$E2E_TIMEOUT" _chosen_count 1 || fail "\"Выбрать\" chose no message: $(widgets @idChatName)"
  wait_focus TimelineView
  key End
  key space
  wait_until "$E2E_TIMEOUT" _chosen_count 2 || fail "End and Space added no message: $(widgets @idChatName)"
  mark_focus
  key Tab
  wait_focus selectionDelete
  mark_focus
  key Tab
  wait_focus selectionForward
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown @idRoomPickerTitle || fail "Return on \"Переслать\" opened no room picker"
  tab_to roomPickerRow
  key space
  wait_until "$E2E_TIMEOUT" _widget_shown @idRoomPickerAction || fail "Space ticked no room in the picker"
  tab_to 'RoomPickerAction|ZanthActionButton'
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "the picker's \"Переслать\" asked nothing"
  # The dialog's default action takes Return.
  key Return
  wait_until "$E2E_TIMEOUT" _forwarded_two || fail "the two messages chosen by keys were not forwarded"
}

# tab_to PATTERN: Tab until the focus log names the focused widget so; thirty at most.
tab_to() {
  local n
  for ((n = 0; n < 30; n++)); do
    mark_focus
    key Tab
    wait_until 5 _focused . || fail "Tab moved no focus"
    if _focused "$1"; then return 0; fi
  done
  fail "Tab never reached $1"
}
_forwarded_two() {
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -e '[.[] | select(.method == "PUT" and (.path | test("/rooms/send/m\\.room\\.message/"))) | .body | fromjson
      | select(.msgtype == "m.forward_message")] | length == 2' > /dev/null
}

# choose_in_menu TITLE: once the quick-actions menu shows, the arrows to its row TITLE, then Return.
choose_in_menu() {
  wait_until "$E2E_TIMEOUT" _widget_shown quickActionsOverlay || fail "no menu on the message"
  # Its rows take the arrows once the menu stands still, as its opening's movement ends.
  local rows before=
  for _ in $(seq 50); do
    rows=$(widgets @idQuickAction | grep -o 'box=[^ ]*' | tr '\n' ' ' || true)
    [ -n "$rows" ] && [ "$rows" = "$before" ] && break
    before=$rows
    sleep 0.1
  done
  local index
  index=$(widgets @idQuickAction | awk -v want="$1" '$1 == "@idQuickAction" { n++; if (substr($0, index($0, "text=") + 5) == want) { print n; exit } }')
  [ -n "$index" ] || fail "the menu has no \"$1\": $(widgets @idQuickAction | sed 's/.*text=//' | tr '\n' '|')"
  local i
  for ((i = 0; i < index; i++)); do key Down; done
  key Return
  wait_until "$E2E_TIMEOUT" _menu_gone || fail "\"$1\" left the menu open"
}
# _reply_sent TEXT: the server got TEXT as a reply to a message.
_reply_sent() {
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -e --arg b "$1" '[.[] | select(.method == "PUT" and (.path | test("/send/m\\.room\\.message/"))) | .body | fromjson
      | select(.body == $b and (.["m.relates_to"]["m.in_reply_to"].event_id // "") != "")] | length > 0' > /dev/null
}
_bubble_sent() {
  widgets @idMSGText | grep -qE "^@idMSGText .* sent=1 .*text=$1\$"
}
_chosen_count() {
  widgets @idChatName | grep -q "text=Выбрано: $1\$"
}

_menu_gone() {
  ! _widget_shown quickActionsOverlay
}
_title_shown() {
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

e2e_main flow "$@"
