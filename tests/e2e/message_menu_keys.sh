#!/usr/bin/env bash
# Keyboard only in "Проект Альфа": Shift+Tab from the field to the timeline, Up to the newest
# message, then Shift+F10 and the Menu key each open that message's quick-actions menu, and Escape
# closes it with the focus back in the timeline.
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
