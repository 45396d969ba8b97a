#!/usr/bin/env bash
# Over the showcase world, the home column as a user meets it: a right click on a room tile and on a
# folder tab opens the quick actions without moving or resizing the window, maximised or not; a
# message found by the home search, thousands of messages back, opens its room at that message; a
# decline the server refuses shows its failure and leaves the invitation; a channel joined from the
# invitations stays a channel, in its chat and on its tile.
source "$(dirname "$0")/lib.sh"

ROOM_NAME="Отдел разработки"
FOLDER="Работа"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_text_shown @idRowTitle "$ROOM_NAME" || fail "no tile of \"$ROOM_NAME\""
  wait_until "$E2E_TIMEOUT" _tab_shown "$FOLDER" || fail "no folder tab \"$FOLDER\""
  right_click_keeps_the_window "$(at @idRowTitle "$ROOM_NAME")"
  right_click_keeps_the_window "$(tab_at "$FOLDER")"
  wmctrl -i -r "$WINDOW" -b add,maximized_vert,maximized_horz || fail "the window manager took no maximise"
  wait_until "$E2E_TIMEOUT" _maximised || fail "the window never showed maximised"
  right_click_keeps_the_window "$(at @idRowTitle "$ROOM_NAME")"
  right_click_keeps_the_window "$(tab_at "$FOLDER")"
  _maximised || fail "the window is no longer maximised after the quick actions"
  search_hit_opens_at_the_hit
  joined_channel_stays_a_channel
}

joined_channel_stays_a_channel() {
  local room
  room=$(room_id "Дизайн-ревью")
  [ -n "$room" ] || fail "no room \"Дизайн-ревью\" in the showcase world"
  click_widget @idInvitationBtn
  wait_until "$E2E_TIMEOUT" _seen_invitations || fail "the invitations did not open"
  # The room opened at the found message before leaves its query behind.
  [ "$(locations | grep '^/messenger/invitations' | tail -n1)" = /messenger/invitations ] ||
    fail "the invitations' address carries an old query: $(locations | grep '^/messenger/invitations' | tail -n1)"
  wait_until "$E2E_TIMEOUT" _widget_text_shown @idRowTitle "#Дизайн-ревью" ||
    fail "the invitations list no channel \"#Дизайн-ревью\": $(widgets | grep -F @idRowTitle | sed 's/.*text=//' | tr '\n' '|')"
  refused_decline_is_told
  local xy
  xy=$(at @idRowTitle "#Дизайн-ревью")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _widget_shown RoomPage__joinButton || fail "the invited channel shows no join button"
  local joins syncs_before
  joins=$(requests "/_matrix/client/v3/rooms/" | grep -c '/join"' || true)
  click_widget RoomPage__joinButton
  wait_until "$E2E_TIMEOUT" _joined "$joins" || fail "the join never reached the stand"
  # The chat's name right after the join, and after the sync that brings the room's state.
  wait_until "$E2E_TIMEOUT" _widget_text_shown @idChatName "#Дизайн-ревью" ||
    fail "the joined chat is named \"$(widgets @idChatName | sed -n 's/.*text=//p' | head -n1)\""
  syncs_before=$(syncs | wc -l)
  wait_syncs $((syncs_before + 2))
  _widget_text_shown @idChatName "#Дизайн-ревью" ||
    fail "after the sync the chat is named \"$(widgets @idChatName | sed -n 's/.*text=//p' | head -n1)\""
  route_command "go /messenger"
  # A new message lifts the room to the top of the list, where its tile is drawn.
  stand_send natalia.belova@go.lumo.test "$room" "Макеты обновлены" > /dev/null
  wait_until "$E2E_TIMEOUT" _widget_text_shown @idRowTitle "#Дизайн-ревью" ||
    fail "the home list shows no channel tile \"#Дизайн-ревью\": $(widgets | grep -F @idRowTitle | sed 's/.*text=//' | tr '\n' '|')"
}
# The stand refuses the next leave: the first invitation's decline shows "Произошла ошибка" with the
# server's reason until its "Хорошо", and the invitation stays.
refused_decline_is_told() {
  local before
  before=$(widgets @idRowTitle | grep -c '^@idRowTitle ' || true)
  stand_post /_stand/script \
    '{"method": "POST", "path": "/_matrix/client/v3/rooms/{roomId}/leave", "status": 403,
      "json": {"errcode": "M_FORBIDDEN", "error": "no"}}' > /dev/null || fail "the stand took no script"
  click_widget @idDeclineInvitation
  wait_until "$E2E_TIMEOUT" _widget_shown @idModalBtn || fail "the refused decline showed no dialog"
  [ "$(widgets @idModalTitle | sed -n 's/.*text=//p' | head -n1)" = "Произошла ошибка" ] ||
    fail "the dialog is titled \"$(widgets @idModalTitle | sed -n 's/.*text=//p' | head -n1)\""
  widgets @idModalDescription | grep -qF 'text=Доступ запрещен. Не удалось покинуть чат' ||
    fail "the dialog reads \"$(widgets @idModalDescription | sed -n 's/.*text=//p' | head -n1)\""
  click_widget @idModalBtn
  wait_until "$E2E_TIMEOUT" _dialog_gone || fail "\"Хорошо\" left the dialog open"
  [ "$(widgets @idRowTitle | grep -c '^@idRowTitle ' || true)" -eq "$before" ] || fail "the refused decline took an invitation away"
}
_dialog_gone() {
  ! _widget_shown @idModalBtn
}
_seen_invitations() {
  locations | grep -q '^/messenger/invitations'
}
_joined() {
  [ "$(requests "/_matrix/client/v3/rooms/" | grep -c '/join"' || true)" -gt "$1" ]
}

# A message of "Архив переписки" 5,000 messages back, found by the home search, opens its room
# with that message on screen.
search_hit_opens_at_the_hit() {
  local room
  room=$(room_id "Архив переписки")
  click_widget @idSearchField
  wait_focus 'QLineEdit|SearchInput'
  type_text 5000
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown messageListTile || fail "the search showed no found message"
  click_widget messageListTile
  wait_until "$E2E_TIMEOUT" _room_at_event "$room" || fail "the found message did not open its room: $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _message_shown "Сообщение 5000" ||
    fail "the room did not open at the found message: $(messages | tr '\n' '|')"
  click_widget @idSearchField
  key ctrl+a BackSpace Return
}
# _room_at_event ROOM_ID: the router showed the room's chat, asked to open at an event.
_room_at_event() {
  locations | grep -q "^/messenger/room/${1//:/--}?.*nitialEventId="
}
_message_shown() {
  messages | grep -qxF "$1"
}

# tab_at NAME: "x y" of the folder tab of that name.
tab_at() {
  widgets | awk -v want="name=${1// /_}" '
    !found && $1 == "@idFolderTabs" && $0 ~ (" " want " ") {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1 } }'
}
_tab_shown() {
  [ -n "$(tab_at "$1")" ]
}

_widget_text_shown() {
  [ -n "$(at "$1" "$2")" ]
}

# geometry: the window's place and size as the X server has them, "x y w h".
geometry() {
  xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}
_maximised() {
  xprop -id "$WINDOW" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT'
}

# right_click_keeps_the_window "X Y": a right click there opens the quick actions and Escape closes
# them, the window's place and size the same throughout.
right_click_keeps_the_window() {
  local before after closed xy=$1
  before=$(geometry)
  [ -n "$xy" ] || fail "nothing to right-click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 3
  wait_until "$E2E_TIMEOUT" _widget_shown quickActions || fail "the right click opened no quick actions"
  after=$(geometry)
  key Escape
  wait_until "$E2E_TIMEOUT" _no_quick_actions || fail "Escape left the quick actions open"
  closed=$(geometry)
  [ "$after" = "$before" ] || fail "the quick actions moved or resized the window: $before -> $after"
  [ "$closed" = "$before" ] || fail "closing the quick actions moved or resized the window: $before -> $closed"
}
_no_quick_actions() {
  [ -z "$(at quickActions)" ]
}

e2e_main flow "$@"
