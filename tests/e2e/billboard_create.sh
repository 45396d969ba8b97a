#!/usr/bin/env bash
# ivan.petrov opens "Мои объявления" from the board and "Создать объявление": a category, a title,
# a city from the cities page, a text, "Отдаю", two PNGs typed into the file dialog, the second as
# the cover and "Разместить объявление". "Проверка объявления" is acknowledged, the new ad's page
# opens with "Объявление создано". The stand saw one add in moderation, two uploads of objType
# "billboard" and the cover's PATCH; the stand's publish control route then makes it ACTIVE.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local first="$HOME/Pictures/bike_front.png" second="$HOME/Pictures/bike_side.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=3E7BBF" -o "$first" || fail "the stand drew no picture"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=42AB44" -o "$second" || fail "the stand drew no picture"
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Доска объявлений\""
  wheel_to_tile _tile
  wait_location /services/billboards
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCardSurface || fail "the board shows no ad card"

  click_widget BillboardsOwnButton
  wait_location /services/billboards/billboards-my
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardTileSurface || fail "the own ads show no row"
  click_settled BillboardsMyCreateButton
  wait_location /services/billboards/create-billboard
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateChoice || fail "the creation shows no category"
  click_settled BillboardCreateChoice
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateChoiceChosen || fail "the category was not chosen"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateTitle || fail "the second step shows no title field"
  click_settled BillboardCreateTitleEdit
  slow_type "Велосипед детский"
  click_widget BillboardCreateCity
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardsCitiesSearch || fail "the city field opened no cities page"
  click_settled BillboardsCitiesSearch
  slow_type "Киров"
  key Return
  wait_until "$E2E_TIMEOUT" _text_shown BillboardsCityRowSurface "Киров" || fail "the cities page lists no \"Киров\""
  _click_text BillboardsCityRowSurface "Киров"
  # The cities page slides away before the text field takes a click.
  wait_until "$E2E_TIMEOUT" _cities_gone || fail "the cities page stayed after a city was tapped"
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateDescription || fail "the second step is gone after the city"
  click_settled BillboardCreateDescriptionEdit
  slow_type "Колёса шестнадцать дюймов, с багажником"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateType || fail "no kind step"
  _click_text BillboardCreateChoice "Отдаю"
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateChoiceChosen || fail "\"Отдаю\" was not chosen"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateAddPhoto || fail "no photos step"
  click_widget BillboardCreateAddPhoto
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите файлы для прикрепления" | head -n1)
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  # Into the pictures' folder first; then both names at once, as the dialog takes several.
  type_text "$HOME/Pictures/"
  key Return
  sleep 0.5
  type_text "\"${first##*/}\" \"${second##*/}\""
  key Return
  wait_until "$E2E_TIMEOUT" _photo_shown bike_side.png || fail "the picked photos show no tile: $(widgets BillboardCreatePhoto | tr '\n' '|')"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreateCover || fail "no cover step"
  sleep 0.5
  local photo
  photo=$(_photo bike_side.png)
  [ -n "$photo" ] || fail "no tile of bike_side.png to tap: $(widgets BillboardCreatePhoto | tr '\n' '|')"
  xdotool mousemove --sync "${photo% *}" "${photo#* }" click 1
  wait_until "$E2E_TIMEOUT" _photo_shown "Обложка" || fail "the tapped photo is no cover"
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreatePreview || fail "no preview"
  SEEN=$(locations | wc -l)
  _continue
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardCreatedDialog || fail "no \"Проверка объявления\""
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _ad_opened || fail "the new ad's page never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _snack_reads "Объявление создано" || fail "no \"Объявление создано\""

  local adds uploads patches id
  adds=$(stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard/add")
  [ "$(jq length <<< "$adds")" -eq 1 ] || fail "the stand saw $(jq length <<< "$adds") adds"
  jq -e '.[0].body | fromjson | .status == "MODERATION" and .title == "Велосипед детский" and .offerType == "GIVE"' <<< "$adds" > /dev/null ||
    fail "the add was not in moderation: $adds"
  uploads=$(stand_get /_stand/file-storage/uploads)
  jq -e 'length == 2 and all(.[]; (.fields[] | select(.name == "objType") | .value) == "billboard")' <<< "$uploads" > /dev/null || fail "the uploads were not two of the ad: $uploads"
  patches=$(stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard" | jq -c '[.[] | select(.method == "PATCH") | .body | fromjson]')
  jq -e 'length == 1 and (.[0] | keys) == ["coverId", "id"]' <<< "$patches" > /dev/null || fail "the cover's PATCH was not alone: $patches"
  id=$(jq '.[0].id' <<< "$patches")
  stand_put_status "$id"
  stand_get "/_stand/billboards/state" | jq -e --argjson id "$id" '[.ads[] | select(.id == $id and .status == "ACTIVE")] | length == 1' > /dev/null ||
    fail "the stand did not publish the ad"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# "Далее" once it stands still: each step slides in under it.
_continue() {
  click_settled BillboardCreateButton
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
