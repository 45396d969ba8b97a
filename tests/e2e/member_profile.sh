#!/usr/bin/env bash
# In "Проект Альфа" of the showcase world, whose people the employee directory's list lacks: a
# message of pavel's, chosen by the keys (Shift+Tab to the timeline, Up), its menu by Shift+F10,
# and "Открыть профиль" opens his card with his name, not an error.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"
SENDER=pavel.kuznetsov@rf.lumo.test

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  stand_send "$SENDER" "$room" "Карточка по ссылке" > /dev/null
  start_signed_in
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  wait_until "$E2E_TIMEOUT" _newest_is "Карточка по ссылке" || fail "pavel's message did not show: $(messages | tail -n3 | tr '\n' '|')"

  wait_focus @idWriteMessage
  mark_focus
  key shift+Tab
  wait_focus TimelineView
  key Up
  key shift+F10
  wait_until "$E2E_TIMEOUT" _at_shown @idQuickAction "Открыть профиль" ||
    fail "the menu offers no \"Открыть профиль\": $(widgets @idQuickAction | sed 's/.*text=//' | tr '\n' '|')"
  SEEN=$(locations | wc -l)
  # The menu grows out of the message: its rows stand where they were listed once it has grown.
  click_settled @idQuickAction "Открыть профиль"
  wait_until "$E2E_TIMEOUT" _card_location || fail "no card opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _card_names "Кузнецов Павел" ||
    fail "the card never named pavel: $(widgets @idFIOText | tr '\n' ' ') $(widgets | grep -E 'ошибка|Не найден' | head -n3)"
  if widgets | grep -qE 'Произошла ошибка|Не удалось загрузить данные пользователя|Не найден ресурс'; then
    fail "the card shows an error"
  fi
}

_card_location() {
  locations | tail -n +$((SEEN + 1)) | grep -qE 'user-detail\?.*upn=pavel\.kuznetsov(@|%40)rf\.lumo\.test'
}
_card_names() {
  widgets @idFIOText | grep -qF "$1"
}
_title_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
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
