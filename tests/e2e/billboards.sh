#!/usr/bin/env bash
# ivan.petrov opens "Доска объявлений" from the services grid: the board shows ad cards; "Мои
# объявления" lists his own live and moderated ads, asked by his name, and leads back; "велосипед"
# typed into "Поиск" searches by title; "Фильтры" with "Отдаю" and a city picked on the cities page
# narrows it; a colleague's ad opens, and "Написать" opens the direct chat with its author. The stand
# saw the title search, then the offer type and the city, and its homeserver a direct room.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Доска объявлений\": $(widgets @idServicesCard | sed 's/.*text=//' | tr '\n' '|')"
  wheel_to_tile _tile
  wait_location /services/billboards
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCardSurface || fail "the board shows no ad card"

  click_widget BillboardsOwnButton
  wait_location /services/billboards/billboards-my
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardTileSurface || fail "the own ads show no row"
  wait_until "$E2E_TIMEOUT" _asked '(.filters | index({"key": "status", "operator": "IN", "fieldType": "ENUM_STATUS", "values": ["ACTIVE", "MODERATION"]})) != null and (tostring | contains("ivan.petrov@go.lumo.test"))' ||
    fail "the own ads were not asked by status and author: $(_bodies)"
  _card "Велосипед складной" BillboardTileSurface | grep -q . ||
    fail "the own ads list no \"Велосипед складной\": $(widgets BillboardTileSurface | tr '\n' '|')"
  # The page grows in before its back arrow takes a click where it stands.
  sleep 0.8
  click_widget @idBackBtn
  wait_log 'lumo\.router: back to /services/billboards$'
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCardSurface || fail "back from the own ads the board shows no card"

  click_widget BillboardsSearch
  slow_type "велосипед"
  wait_until "$E2E_TIMEOUT" _asked '.filters[0] == {"key": "title", "operator": "LIKE", "fieldType": "STRING", "value": "велосипед"}' ||
    fail "the search asked for no \"велосипед\": $(_bodies)"

  click_widget BillboardsFilterButton
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardsFilterSheet || fail "\"Фильтры\" opened no sheet"
  sleep 0.8
  _click_text BillboardsFilterChipSurface "Отдаю"
  # The sections are drawn anew after a chip changes.
  sleep 0.5
  click_widget BillboardsAllCities
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardsCitiesSearch || fail "\"Все\" opened no cities page"
  # The page grows from the window's centre before it takes clicks where it stands.
  sleep 0.8
  click_widget BillboardsCitiesSearch
  slow_type "Киров"
  key Return
  wait_until "$E2E_TIMEOUT" _text_shown BillboardsCityRowSurface "Киров" || fail "the cities page lists no \"Киров\""
  _click_text BillboardsCityRowSurface "Киров"
  wait_until "$E2E_TIMEOUT" _text_shown BillboardsFilterChipSurface "Киров" || fail "the picked city joined no chip"
  click_widget BillboardsApplyFiltersSurface
  wait_until "$E2E_TIMEOUT" _asked '(.filters | index({"key": "offerType", "operator": "EQUAL", "fieldType": "ENUM_OFFER", "value": "GIVE"})) != null and (.filters | index({"key": "cityId", "operator": "IN", "fieldType": "LONG", "values": [22]})) != null' ||
    fail "the filters asked for no offer type and city: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _card_shown "Горный велосипед" ||
    fail "the board shows no colleague's bicycle: $(widgets BillboardCardSurface | tr '\n' '|')"

  SEEN=$(locations | wc -l)
  local card
  card=$(_card "Горный велосипед")
  xdotool mousemove --sync "${card% *}" "${card#* }" click 1
  wait_until "$E2E_TIMEOUT" _ad_opened || fail "the ad's page never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardWriteSurface || fail "the ad's page shows no \"Написать\""
  SEEN=$(locations | wc -l)
  click_widget BillboardWriteSurface
  wait_requests /_matrix/client/v3/createRoom 1 || fail "\"Написать\" made no room"
  wait_until "$E2E_TIMEOUT" _room_opened || fail "the direct chat was not opened: $(locations | tail -n 3 | tr '\n' ' ')"
  local body
  body=$(stand_get "/_stand/requests?path=/_matrix/client/v3/createRoom" | jq -c '.[0].body | fromjson')
  jq -e '.invite == ["@emp19_go.lumo.test:lumo.test"] and .is_direct == true' <<< "$body" > /dev/null ||
    fail "the room made was no direct chat with the author: $body"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tile() {
  at @idServicesCard "Доска объявлений"
}
_tile_shown() {
  [ -n "$(_tile)" ]
}
_text_shown() {
  [ -n "$(at "$1" "$2")" ]
}
_click_text() {
  local xy
  xy=$(at "$1" "$2")
  [ -n "$xy" ] || fail "no $1 \"$2\" to click: $(widgets "$1" | tr '\n' '|')"
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
}
# _card TITLE [NAME]: "x y" of the first card (or widget so named) whose text begins with the title
# (the date follows it).
_card() {
  widgets "${2:-BillboardCardSurface}" | awk -v want="$1" '
    !found { text = substr($0, index($0, "text=") + 5)
      if (index(text, want) == 1) {
        for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1; break } } }'
}
_card_shown() {
  [ -n "$(_card "$1")" ]
}
_ad_opened() {
  locations | tail -n +$((SEEN + 1)) | grep -qE '^/services/billboards/billboard/[0-9]+'
}
_room_opened() {
  locations | tail -n +$((SEEN + 1)) | grep -qE '^/messenger/room/.+'
}
_bodies() {
  stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard/search" | jq -c '[.[] | .body]'
}
_asked() {
  stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard/search" |
    jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}

e2e_main flow "$@"
