#!/usr/bin/env bash
# ivan.petrov opens "Здоровье" from the services, an office (the stand serves its picture) and one
# of its recommendations, and goes back twice; then "Спорт", its "Мероприятия" and the newest sport
# event: the page sends its view, its like and its favourite, its tag lists the tag's events, and
# "Поделиться мероприятием" sends the event to two chats picked in the picker. Back on the sport
# page, "Обсудить в чате" opens the sport community's chat, which offers to join it.
source "$(dirname "$0")/lib.sh"

HEALTH=/services/for-homies-health-main
OFFICE_ID=7001
SPORT=/services/for-homies-sport-page
SPORT_ROOM='!corpSport:lumo.test'
SAVE=/lumo-history-comments-backend/api/v1/events/save

flow() {
  stand_start
  local books lunch
  books=$(stand_room ivan.petrov@go.lumo.test "Книжный клуб" anna.sokolova@go.lumo.test)
  lunch=$(stand_room ivan.petrov@go.lumo.test "Обед" anna.sokolova@go.lumo.test)
  [ -n "$books" ] && [ "$books" != null ] && [ -n "$lunch" ] && [ "$lunch" != null ] || fail "the stand made no rooms"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuServiceBtn || fail "the rail shows no services button"
  click_widget @idMainMenuServiceBtn
  wait_location /services

  # The health offices, an office and a recommendation's sheet.
  open_tile "Здоровье"
  wait_location "$HEALTH"
  wait_until "$E2E_TIMEOUT" _widget_shown "ForHomiesHealthMain__item_$OFFICE_ID" || fail "the list shows no office $OFFICE_ID"
  # Every office's picture is one the storage has: none asks the pictures' folder itself (a grey box).
  wait_until "$E2E_TIMEOUT" _served /storage/api/v1/getFile/lumo-cms/health/psycho ||
    fail "the stand served no picture of the psychologist's office"
  [ "$(requests /storage/api/v1/getFile/lumo-cms/health/ | jq -r .path | grep -c '/health/$')" -eq 0 ] ||
    fail "an office asked for the pictures' folder, not a picture"
  click_widget "ForHomiesHealthMain__item_$OFFICE_ID"
  wait_location "$HEALTH/$OFFICE_ID"
  wait_until "$E2E_TIMEOUT" _served /storage/api/v1/getFile/lumo-cms/health/medcabinet ||
    fail "the stand served no picture of the medical office"
  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesHealthPage__item || fail "the office shows no recommendation"
  click_widget ForHomiesHealthPage__item
  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesHealthPage__sheet || fail "the recommendation opened no sheet"
  key Escape
  wait_until "$E2E_TIMEOUT" _sheet_gone || fail "the sheet stayed open"
  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _back_to "$HEALTH" || fail "back did not return to the offices"
  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _back_to /services || fail "back did not return to the services"

  # The sport page, its events and the newest of them.
  open_tile "Спорт"
  wait_location "$SPORT"
  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesSportPage__events || fail "the sport page shows no events button"
  # The list's first row opens where the button was: the next click there must not make a double click.
  click_widget_point ForHomiesSportPage__events
  wait_log 'lumo\.router: location /services/poster-events/%D0%9A%D0%BE%D1%80%D0%BF%D0%BE%D1%80%D0%B0%D1%82%D0%B8%D0%B2%D0%BD%D1%8B%D0%B9%20%D1%81%D0%BF%D0%BE%D1%80%D1%82'
  wait_until "$E2E_TIMEOUT" _widget_shown PosterEventsBySectionPage__row || fail "the sport events list no row"
  click_widget_point PosterEventsBySectionPage__row
  wait_until "$E2E_TIMEOUT" _event_opened || fail "the row opened no event page: $(locations | tail -n1)"
  local event
  event=$(locations | sed -n 's|^/services/cms/activity/\([0-9]*\)$|\1|p' | tail -n1)
  wait_location "/services/cms/activity/$event"
  wait_until "$E2E_TIMEOUT" _saved "$event" view || fail "the event page sent no view of $event: $(_saves)"

  wait_until "$E2E_TIMEOUT" _widget_shown ActivityPage__like || fail "the event page shows no like"
  wheel_into_view ActivityPage__like
  # The views count and its eye on the centre line of the like's count beside them.
  local likes views eye
  likes=$(at likesCount)
  views=$(at ActivityPage__views)
  eye=$(at ActivityPage__viewsIcon)
  [ -n "$likes" ] && [ -n "$views" ] && [ -n "$eye" ] || fail "the actions row lacks a count: likes '$likes' views '$views' eye '$eye'"
  for centre in "$views" "$eye"; do
    [ $(( ${centre#* } - ${likes#* } )) -le 1 ] && [ $(( ${likes#* } - ${centre#* } )) -le 1 ] ||
      fail "the actions row is not on one centre line: likes at $likes, views at $views, eye at $eye"
  done
  click_widget ActivityPage__like
  wait_until "$E2E_TIMEOUT" _saved "$event" like_dislike || fail "the like reached no stand: $(_saves)"
  click_widget ActivityPage__favorite
  wait_until "$E2E_TIMEOUT" _saved "$event" favourites || fail "the favourite reached no stand: $(_saves)"

  wheel_into_view ActivityPage__tag
  click_widget ActivityPage__tag
  wait_location /services/activity-by-tag/%D1%81%D0%BF%D0%BE%D1%80%D1%82
  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _back_to "/services/cms/activity/$event" || fail "back did not return to the event"

  # Shared to two chats picked in the picker.
  wait_until "$E2E_TIMEOUT" _widget_shown ActivityPage__share || fail "the event page shows no share button"
  wheel_into_view ActivityPage__share
  click_widget ActivityPage__share
  wait_until "$E2E_TIMEOUT" _at_shown @idRoomPickerTitle "Книжный клуб" || fail "the picker lists no \"Книжный клуб\""
  click_settled @idRoomPickerTitle "Книжный клуб"
  wait_until "$E2E_TIMEOUT" _at_shown @idRoomPickerTitle "Обед" || fail "the picker lists no \"Обед\""
  click_settled @idRoomPickerTitle "Обед"
  wait_until "$E2E_TIMEOUT" _widget_shown @idRoomPickerAction || fail "the picker offers no send"
  click_widget @idRoomPickerAction
  wait_until "$E2E_TIMEOUT" _shared "$books" || fail "\"Книжный клуб\" holds no event message"
  wait_until "$E2E_TIMEOUT" _shared "$lunch" || fail "\"Обед\" holds no event message"
  [ "$(_shared_count "$books")" = 1 ] && [ "$(_shared_count "$lunch")" = 1 ] ||
    fail "the chats hold $(_shared_count "$books") and $(_shared_count "$lunch") event messages"
  _body_is_the_event "$books" "$event" || fail "the shared message's body is not the event's JSON"

  # Back to the sport page and its chat.
  wait_until "$E2E_TIMEOUT" _back_to "/services/cms/activity/$event" || fail "the picker did not return to the event"
  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _left_event "$event" || fail "back did not leave the event"
  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _back_to "$SPORT" || fail "back did not return to the sport page"
  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesSportPage__discuss || fail "the sport page shows no chat link"
  wheel_into_view ForHomiesSportPage__discuss
  click_widget ForHomiesSportPage__discuss
  wait_until "$E2E_TIMEOUT" _room_location "$SPORT_ROOM" || fail "the link opened no chat: $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _join_offered || fail "the sport chat offers no \"Присоединиться\""

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_served() {
  [ "$(request_count "$1")" -ge 1 ]
}
_sheet_gone() {
  ! _widget_shown ForHomiesHealthPage__sheet
}
_back_to() {
  grep -q "lumo\.router: back to $1\$" "$MOBILE_LOG"
}
_event_opened() {
  locations | grep -qE '^/services/cms/activity/[0-9]+$'
}
_left_event() {
  [ "$(locations | tail -n1)" != "/services/cms/activity/$1" ]
}
_saves() {
  stand_get "/_stand/requests?path=$SAVE" | jq -c '[.[] | .body]'
}
# _saved ID TYPE: the stand took a PUT of that action on the event.
_saved() {
  stand_get "/_stand/requests?path=$SAVE" |
    jq -e --arg id "$1" --arg t "$2" \
      '[.[] | select(.method == "PUT") | .body | fromjson | select(.objId == $id and .objType == "events" and .type == $t)] | length == 1' \
      > /dev/null
}
_shared_count() {
  stand_get "/_stand/homeserver/rooms/${1//:/%3A}" |
    jq '[.. | objects | select(.msgtype? == "m.activity_message")] | length'
}
_shared() {
  [ "$(_shared_count "$1")" -ge 1 ]
}
_body_is_the_event() {
  stand_get "/_stand/homeserver/rooms/${1//:/%3A}" |
    jq -e --argjson id "$2" '[.. | objects | select(.msgtype? == "m.activity_message") | .body | fromjson | select(.id == $id)] | length == 1' \
      > /dev/null
}
# The chat of a room the user is not in: its join page and its button.
_join_offered() {
  widgets RoomPage__joinPage | grep -q 'text=.*Присоединиться$'
}

e2e_main flow "$@"
