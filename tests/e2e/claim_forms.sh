#!/usr/bin/env bash
# An appeal to the service desk as ivan.petrov files it: the "8888" tile, the list's create
# button, the workplace tile of the choice of topic; a category picked from its list, the problem typed
# and a photo picked through "Выбрать фото" (its path typed into the computer's file dialog);
# "Создать заявку" creates the appeal, uploads the photo under its id and asks for its check, and
# after "Заявка создана" the program is back on the service desk's list, the appeal "Идет проверка"
# while the stand holds the check; once the stand finds the photo clean, the wheel turned up at the
# list's top pulls it again and the appeal reads "Зарегистрирована". Then a car for tomorrow
# from the supply list: the stand gets the trip with its time in UTC, and once the stand moves it
# into work the "В работе" tab shows it.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/desktop.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=2E7D32" -o "$picture" ||
    fail "the stand drew no picture"
  start_signed_in

  route_command "go /services/self-services"
  wait_until "$E2E_TIMEOUT" _widget_shown ServiceDeskTile || fail "the workspace shows no \"8888\" tile"
  click_widget ServiceDeskTile
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888?type=all' ||
    fail "the 8888 tile did not open the service desk's list"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsCreateButton || fail "the list shows no create button"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _at_shown ClaimCreationEntryTile "Рабочее место" ||
    fail "the choice of topic offers no workplace tile"
  click_settled ClaimCreationEntryTile "Рабочее место"
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888/entry-selections/claim-creation?claim_type=WORKPLACE' ||
    fail "the workplace tile did not open the appeal's form: $(locations | tail -n 1)"

  wait_until "$E2E_TIMEOUT" _widget_shown Request8888CreationPage__category || fail "the form shows no category"
  click_settled Request8888CreationPage__category
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-0 || fail "the category list did not open"
  click_settled DropdownItem-0
  click_widget Request8888CreationPage__description
  slow_type "Desktop stays black"
  pick_photo "$picture"

  # The stand holds the photo's check until it is told the outcome.
  _stand_put /_stand/claims/file-check '{"outcome": "failed"}' > /dev/null || fail "the stand took no file-check knob"
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\""
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/request-8888?type=all' ||
    fail "the program did not go back to the service desk's list: $(locations | tail -n 1)"

  local received created id
  received=$(stand_get /_stand/claims/received)
  created=$(echo "$received" | jq -c '[.received[] | select(.route == "create")] | last | .body')
  echo "$created" | jq -e '.claimType == "WORKPLACE" and .description == "Desktop stays black" and .hasFiles == true
      and .title == "Рабочее место" and (.subType8888 | length > 0) and (has("id") | not)' \
    > /dev/null || fail "the stand got no appeal with its photo: $created"
  id=$(echo "$received" | jq -r '[.received[] | select(.route == "status")] | last | .body.id')
  [ -n "$id" ] && [ "$id" != null ] || fail "the appeal's check was not asked for: $received"
  one_upload_under "$id"

  wait_until "$E2E_TIMEOUT" _card_reads "Заявка_№${id},_Идет_проверка,_Рабочее_место" ||
    fail "the list does not show the appeal under check: $(widgets ClaimCard)"
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' --data '{"status": "NEW"}' \
    "$STAND_URL/_stand/claims/claims/$id/status" > /dev/null || fail "the stand did not finish the photo's check"
  _stand_put /_stand/claims/file-check '{"outcome": "clean"}' > /dev/null || fail "the stand took no file-check knob"
  _pull_list
  wait_until "$E2E_TIMEOUT" _card_reads "Заявка_№${id},_Зарегистрирована,_Рабочее_место" ||
    fail "the pulled list does not show the appeal registered: $(widgets ClaimCard)"

  supply_trip
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

supply_trip() {
  route_command "go /services/self-services/claims/supply?type=all"
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/claims/supply?type=all' ||
    fail "the supply list did not open: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsCreateButton || fail "the supply list shows no create button"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _at_shown ClaimCreationEntryTile "Заказ автомобиля" ||
    fail "the choice of supply offers no car tile"
  _entry_tile_into_view "Заказ автомобиля"
  click_settled ClaimCreationEntryTile "Заказ автомобиля"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__tripFrom || fail "the trip form shows no origin"
  click_widget SupplyClaimCreationPage__tripFrom
  slow_type "Office"
  click_widget SupplyClaimCreationPage__tripTo
  slow_type "Airport"

  click_widget SupplyClaimCreationPage__tripDateTime
  wait_until "$E2E_TIMEOUT" _widget_shown wheel0 || fail "the trip's date sheet shows no day wheel"
  # The wheels start on now: one notch down on the day wheel is the same time tomorrow.
  local tomorrow
  tomorrow=$(date -d tomorrow +%d.%m.%Y)
  turn_wheel wheel0 1
  click_settled ZanthActionButtonSurface "ВЫБРАТЬ"
  wait_until "$E2E_TIMEOUT" _trip_dated "$tomorrow" ||
    fail "the trip's date reads $(widgets SupplyClaimCreationPage__tripDateTime)"
  wheel_into_view SupplyClaimCreationPage__comment
  click_widget SupplyClaimCreationPage__comment
  slow_type "Two bags"

  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\" for the trip"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/claims/supply?type=all' ||
    fail "the program did not go back to the supply list: $(locations | tail -n 1)"

  local trip id when
  trip=$(stand_get /_stand/claims/received | jq -c '[.received[] | select(.route == "create")] | last | .body')
  echo "$trip" | jq -e '.claimType == "AUTO" and .from == "Office" and .to == "Airport" and .amount == 1
      and .description == "Two bags" and (.eventTime | endswith("Z")) and (has("id") | not)' > /dev/null ||
    fail "the stand got no trip: $trip"
  when=$(date -d "$(echo "$trip" | jq -r .eventTime)" +%d.%m.%Y)
  [ "$when" = "$tomorrow" ] || fail "the trip is sent for $when, not $tomorrow: $trip"

  # The trip's number as the service gives it to ivan: his newest car claim.
  id=$(curl -sf --max-time 10 -X POST -H 'Content-Type: application/json' -H "Authorization: $(last_bearer /lumo-requests)" \
      --data '{"pageInfo": {"page": 0, "size": 10}, "filters": [{"field": "claimType", "operator": "EQUAL", "value": "AUTO"}]}' \
      "$STAND_URL/lumo-requests/api/v1/request/list" | jq -r '.data[0].id')
  [ -n "$id" ] && [ "$id" != null ] || fail "the stand lists no car claim of ivan's"
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' --data '{"status": "IN_WORK"}' \
    "$STAND_URL/_stand/claims/claims/$id/status" > /dev/null || fail "the stand did not move the trip into work"
  click_widget ClaimsTab-1
  wait_until "$E2E_TIMEOUT" _card_reads "Заявка_№${id},_В_работе,_Заказ_автомобиля" ||
    fail "the \"В работе\" tab does not show the trip: $(widgets ClaimCard)"
}

# _stand_put PATH JSON
_stand_put() {
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' --data "$2" "$STAND_URL$1"
}

# The wheel turned up over the list's first card, at its top, pulls the list again.
_pull_list() {
  local xy
  xy=$(at ClaimCard)
  [ -n "$xy" ] || fail "the list shows no card to pull"
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 4 click 4 click 4
}

_card_reads() {
  widgets ClaimCard | grep -qF "name=$1 "
}

# The choice of supply lists more tiles than the window holds: the wheel brings the one asked for up.
_entry_tile_into_view() {
  local xy geometry top height
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 30); do
    xy=$(at ClaimCreationEntryTile "$1")
    [ -n "$xy" ] || fail "no tile \"$1\""
    [ "${xy#* }" -le $((top + height - 40)) ] && return 0
    xdotool mousemove --sync "${xy% *}" $((top + height / 2)) click 5
    sleep 0.2
  done
  fail "the tile \"$1\" never came into the window"
}

_trip_dated() {
  widgets SupplyClaimCreationPage__tripDateTime | grep -q "$1"
}

_reached() {
  locations | grep -qxF "$1"
}

_shows_text() {
  widgets | grep -q "text=$1"
}

e2e_main flow "$@"
