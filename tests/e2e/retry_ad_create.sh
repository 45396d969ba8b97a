#!/usr/bin/env bash
# ivan.petrov makes a new ad, "Велосипед детский" in "Киров", "Отдаю", without photos, while the back
# end is away: "Разместить объявление" opens the no-connection page. The stand comes back and
# "Обновить" sends it: the stand records one add, "Проверка объявления" shows, and its button opens
# the new ad's page with "Объявление создано".
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local port=$STAND_PORT
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Доска объявлений\""
  wheel_to_tile _tile
  wait_location /services/billboards
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCardSurface || fail "the board shows no ad card"

  click_widget BillboardsOwnButton
  wait_location /services/billboards/billboards-my
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardTileSurface || fail "the own ads show no row"
  sleep 0.8
  click_widget BillboardsMyCreateButton
  wait_location /services/billboards/create-billboard
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateChoice || fail "the creation shows no category"
  sleep 0.8
  click_widget BillboardCreateChoice
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateChoiceChosen || fail "the category was not chosen"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateTitle || fail "the second step shows no title field"
  sleep 0.5
  click_widget BillboardCreateTitleEdit
  slow_type "Велосипед детский"
  click_widget BillboardCreateCity
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardsCitiesSearch || fail "the city field opened no cities page"
  sleep 0.8
  click_widget BillboardsCitiesSearch
  slow_type "Киров"
  key Return
  wait_until "$E2E_TIMEOUT" _text_shown BillboardsCityRowSurface "Киров" || fail "the cities page lists no \"Киров\""
  _click_text BillboardsCityRowSurface "Киров"
  # The cities page slides away before the text field takes a click.
  wait_until "$E2E_TIMEOUT" _cities_gone || fail "the cities page stayed after a city was tapped"
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateDescription || fail "the second step is gone after the city"
  sleep 0.8
  click_widget BillboardCreateDescriptionEdit
  slow_type "Колёса шестнадцать дюймов, с багажником"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateType || fail "no kind step"
  _click_text BillboardCreateChoice "Отдаю"
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateChoiceChosen || fail "\"Отдаю\" was not chosen"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateAddPhoto || fail "no photos step"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreatePreview || fail "no preview"
  SEEN=$(locations | wc -l)
  stand_stop
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "the sending opened no no-connection page"
  stand_start "$port"
  sleep 0.5
  click_widget noConnectionButton
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreatedDialog || fail "no \"Проверка объявления\" after the retry"
  sleep 0.8
  click_widget @idModalBtn
  wait_until "$E2E_TIMEOUT" _ad_opened || fail "the new ad's page never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _snack_reads "Объявление создано" || fail "no \"Объявление создано\""
  sleep 1
  local adds
  adds=$(stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard/add")
  [ "$(jq length <<< "$adds")" -eq 1 ] || fail "the stand saw $(jq length <<< "$adds") adds"
  jq -e '.[0].body | fromjson | .title == "Велосипед детский" and .offerType == "GIVE"' <<< "$adds" > /dev/null ||
    fail "the add was not the ad: $adds"
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_continue() {
  sleep 0.4
  click_widget BillboardCreateButton
}
stand_put_status() {
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' -d "{\"id\": $1, \"status\": \"ACTIVE\"}" \
    "$STAND_URL/_stand/billboards/status" > /dev/null || fail "the stand's publish failed"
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
# _photo NAME: "x y" of the photo tile a screen reader calls NAME (the file's, or "Обложка").
_photo() {
  widgets BillboardCreatePhoto | awk -v want="name=$1" '
    !found { for (i = 2; i <= NF; i++) if ($i == want) { for (j = 2; j <= NF; j++) if ($j ~ /^at=/) { split(substr($j, 4), xy, ","); print xy[1], xy[2]; found = 1 } } }'
}
_cities_gone() {
  ! _widget_shown BillboardsCitiesSearch
}
_photo_shown() {
  [ -n "$(_photo "$1")" ]
}
_ad_opened() {
  locations | tail -n +$((SEEN + 1)) | grep -qE '^/services/billboards/billboard/[0-9]+'
}
_snack_reads() {
  widgets @idGreyModalTitle | grep -qF "text=$1"
}

e2e_main flow "$@"
