#!/usr/bin/env bash
# Over the showcase world, with a room open: another member posts, through the stand's control API,
# an album of 3, a poll and a text with a link; within one poll period the room shows all three; a
# click on one of the poll's drawn answers sends "poll.response" with that answer's id; another
# member's edit shows the new text in place of the old, and a message that member takes back leaves
# the timeline; a click on the link opens its sheet, and the address goes to
# the desktop's opener only after "Открыть" and the external-link question's "Перейти". A forward of
# a text shows that text under its "От:" line, and a shared news item's "Подробнее" takes the
# router to the news item's page.
source "$(dirname "$0")/lib.sh"

ROOM="Отдел разработки"
SENDER=pavel.kuznetsov@rf.lumo.test

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  # The desktop's opener, recording what it was given.
  mkdir -p "$E2E_DIR/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$E2E_DIR/opened" > "$E2E_DIR/bin/xdg-open"
  chmod +x "$E2E_DIR/bin/xdg-open"
  export PATH="$E2E_DIR/bin:$PATH"
  start_signed_in
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_room "$ROOM" "$room"

  posts_show "$room"
  poll_answer_votes "$room"
  link_opens_after_both_answers
  edit_and_deletion_show "$room"
  forward_and_card_show "$room"
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}

open_room() {
  local name=$1 room=$2 seen xy
  seen=$(locations | wc -l)
  xy=$(at @idRowTitle "$name")
  [ -n "$xy" ] || fail "no tile of \"$name\" to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_shown "$room" "$seen" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _field_shown || fail "\"$name\" shows no input field"
}
_room_shown() {
  locations | tail -n +$(($2 + 1)) | grep -qxF "/messenger/room/${1//:/--}"
}
_field_shown() {
  [ -n "$(at @idWriteMessage)" ]
}

# post ROOM TYPE CONTENT: an event of another member through the control API; prints its id.
post() {
  stand_post /_stand/homeserver/send \
    "$(jq -nc --arg s "$SENDER" --arg r "$1" --arg t "$2" --argjson c "$3" \
        '{sender: $s, roomId: $r, type: $t, content: $c}')" | jq -r .event_id
}

LINK_TEXT='Свежий [отчёт](https://example.test/r)'

posts_show() {
  local room=$1 photos
  photos=$(jq -nc '[range(3) | {msgtype: "m.image", body: "фото\(.).jpg", url: "mxc://lumo.test/e2e\(.)",
                                 info: {w: 800, h: 600, mimetype: "image/jpeg"}}]')
  post "$room" m.room.message "$(jq -nc --argjson x "$photos" '{msgtype: "m.multiphotos", body: "Три фото", extra: $x}')" \
    > /dev/null
  post "$room" m.poll.start '{"text": "Когда созвон?", "poll.start": {"question": {"body": "Когда созвон?",
      "msgtype": "m.text", "text": "Когда созвон?"}, "kind": "poll.disclosed", "max_selections": 1,
      "answers": [{"id": "e2e-today", "text": "Сегодня"}, {"id": "e2e-tomorrow", "text": "Завтра"}]}}' > /dev/null
  post "$room" m.room.message "$(jq -nc --arg b "$LINK_TEXT" '{msgtype: "m.text", body: $b}')" > /dev/null
  wait_until 5 _newest_is "$LINK_TEXT" || fail "the link message did not come to the bottom: $(messages | tail -n3 | tr '\n' '|')"
  wait_until 5 _shows "Три фото" || fail "the album did not show: $(messages | tail -n4 | tr '\n' '|')"
  wait_until 5 _answer_shown "Сегодня" || fail "the poll shows no answer to click"
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
}
_shows() {
  messages | grep -qxF "$1"
}
_answer_shown() {
  [ -n "$(at @idPollAnswer "$1")" ]
}

# votes: the answers of the poll responses the program sent, one JSON list a line.
votes() {
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -c '.[] | select(.method == "PUT" and (.path | test("/send/poll\\.response/"))) | .body | fromjson | .["poll.response"].answers'
}
_voted() {
  [ "$(votes | wc -l)" -ge 1 ]
}

poll_answer_votes() {
  local xy
  xy=$(at @idPollAnswer "Завтра")
  [ -n "$xy" ] || fail "no answer \"Завтра\" to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _voted || fail "the click on an answer sent no poll.response"
  [ "$(votes | tail -n1)" = '["e2e-tomorrow"]' ] || fail "the vote carried $(votes | tail -n1), not the clicked answer"
  [ "$(votes | wc -l)" = 1 ] || fail "one click sent $(votes | wc -l) votes"
}

# _at_still ID [TEXT]: the widget stands where it stood at the last look (a sheet done sliding in).
_at_still() {
  local now
  now=$(at "$1" "${2:-}")
  [ -n "$now" ] && [ "$now" = "${LAST_AT:-}" ] && return 0
  LAST_AT=$now
  sleep 0.2
  return 1
}
_opened() {
  [ -s "$E2E_DIR/opened" ]
}

link_opens_after_both_answers() {
  click_at @idTextLink "отчёт"
  wait_until 5 _at_shown @idLinkAction "Открыть" || fail "the click on the link showed no sheet"
  if _opened; then fail "the link went to the opener before \"Открыть\""; fi
  # A click while the sheet still slides in lands on the row that has moved under the pointer.
  LAST_AT=
  wait_until 5 _at_still @idLinkAction "Открыть" || fail "the link's sheet never came to rest"
  click_at @idLinkAction "Открыть"
  wait_until 5 _at_shown @idConfirmBtn || fail "no question before an external address"
  if _opened; then fail "the link went to the opener before \"Перейти\""; fi
  click_at @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _opened || fail "\"Перейти\" opened nothing"
  [ "$(cat "$E2E_DIR/opened")" = "https://example.test/r" ] || fail "the opener got $(cat "$E2E_DIR/opened")"
}

edit_and_deletion_show() {
  local room=$1 kept gone
  kept=$(stand_send "$SENDER" "$room" "Было так")
  gone=$(stand_send "$SENDER" "$room" "Уйдёт")
  wait_until 5 _newest_is "Уйдёт" || fail "the two messages did not come: $(messages | tail -n3 | tr '\n' '|')"
  post "$room" m.room.message "$(jq -nc --arg id "$kept" '{msgtype: "m.text", body: "* Стало так",
      "m.new_content": {msgtype: "m.text", body: "Стало так"}, "m.relates_to": {rel_type: "m.replace", event_id: $id}}')" \
    > /dev/null
  stand_post /_stand/homeserver/send \
    "$(jq -nc --arg s "$SENDER" --arg r "$room" --arg id "$gone" '{sender: $s, roomId: $r, type: "m.room.redaction", redacts: $id, content: {}}')" \
    > /dev/null
  wait_until 5 _newest_is "Стало так" || fail "the edit did not show in place: $(messages | tail -n3 | tr '\n' '|')"
  if _shows "Уйдёт" || _shows "Сообщение удалено"; then fail "the taken-back message still shows: $(messages | tail -n3 | tr '\n' '|')"; fi
  if _shows "Было так"; then fail "the old text still shows beside the edit"; fi
}

forward_and_card_show() {
  local room=$1 body seen
  body=$(jq -nc '{display_name: "Соколова Анна", text: "Встречаемся в 10:00 у входа", forward_message_type: "m.text"}')
  post "$room" m.room.message "$(jq -nc --arg b "$body" '{msgtype: "m.forward_message", body: $b}')" > /dev/null
  wait_until 5 _newest_is "Пересланное сообщение, От: Соколова Анна, Встречаемся в 10:00 у входа" ||
    fail "the forward does not show its text under its origin: $(messages | tail -n2 | tr '\n' '|')"
  body=$(jq -nc '{id: 4242, title: "Открыт новый офис", additionalAttributes: {content: "# Итоги\nтекст"}}')
  post "$room" m.room.message "$(jq -nc --arg b "$body" '{msgtype: "m.news_message", body: $b}')" > /dev/null
  wait_until 5 _at_shown @idMSGCardButton "Подробнее" || fail "the news card shows no button"
  seen=$(locations | wc -l)
  click_at @idMSGCardButton "Подробнее"
  wait_until "$E2E_TIMEOUT" _went_to "/news-detail/4242" "$seen" ||
    fail "\"Подробнее\" did not open the news item: $(locations | tail -n2 | tr '\n' '|')"
}
_went_to() {
  locations | tail -n +$(($2 + 1)) | grep -q -- "$1"
}

e2e_main flow "$@"
