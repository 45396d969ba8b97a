#!/usr/bin/env bash
# ivan.petrov opens "Скидки и льготы" from the services grid: the sections are asked for, "Магазины"
# lists its first five discounts and a loading row, which in view brings the last two. The
# first discount opens its page, which marks it viewed; its like and its favourite reach the stand,
# its tag "#семья" opens the tag's list and back, and the favourites page's discounts tab lists it.
source "$(dirname "$0")/lib.sh"

SHOPS_TILE=DiscountsPage__tile_2
FIRST_ID=4118
SAVES="/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save"
SEARCH="/_stand/requests?path=/lumo-cms/api/v1/content/search"

flow() {
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuServiceBtn || fail "the rail shows no services button"
  click_widget @idMainMenuServiceBtn
  wait_location /services
  open_tile "Скидки и льготы"
  wait_location /services/discounts
  wait_until "$E2E_TIMEOUT" _categories_asked || fail "the sections were never asked for"

  wait_until "$E2E_TIMEOUT" _widget_shown "$SHOPS_TILE" || fail "the page shows no tile \"Магазины\""
  click_widget "$SHOPS_TILE"
  wait_log 'lumo\.router: location /services/discounts/category/%D0%9C%D0%B0%D0%B3%D0%B0%D0%B7%D0%B8%D0%BD%D1%8B'
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "discounts", "section": "Магазины"} and .pageInfo.page == 0 and .pageInfo.size == 5' ||
    fail "the section asked for no first page: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _rows 5 || fail "the section lists $(_row_count) rows"
  # The window is tall enough for the loading row after five rows to show at once.
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo.section == "Магазины" and .pageInfo.page == 1' ||
    fail "the loading row asked for no second page: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _rows 7 || fail "the second page left $(_row_count) rows"
  wait_until "$E2E_TIMEOUT" _no_loading_row || fail "all seven listed and still a loading row"

  _wheel_up_to "Discounts__discount_$FIRST_ID"
  click_widget "Discounts__discount_$FIRST_ID"
  wait_location "/services/discounts/$FIRST_ID"
  wait_until "$E2E_TIMEOUT" _saved view || fail "the page sent no view of $FIRST_ID: $(_saves)"

  wait_until "$E2E_TIMEOUT" _widget_shown DiscountDetailPage__favourite || fail "the page shows no favourite button"
  _wheel_to DiscountDetailPage__like
  click_widget DiscountDetailPage__like
  wait_until "$E2E_TIMEOUT" _saved like_dislike || fail "the like reached no stand: $(_saves)"
  click_widget DiscountDetailPage__favourite
  wait_until "$E2E_TIMEOUT" _saved favourites || fail "the favourite reached no stand: $(_saves)"
  wait_until "$E2E_TIMEOUT" _favourite_shown || fail "the button never showed the favourite"

  _wheel_to DiscountDetailPage__tag
  wait_until "$E2E_TIMEOUT" _at_shown DiscountDetailPage__tag "#семья" || fail "no tag \"#семья\": $(widgets DiscountDetailPage__tag)"
  click_at DiscountDetailPage__tag "#семья"
  wait_until "$E2E_TIMEOUT" _seen_prefix /services/discounts/tag/ || fail "the tag opened no list: $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "discounts", "tag": "##семья"}' ||
    fail "the tag's list asked otherwise: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _widget_shown "Discounts__discount_$FIRST_ID" || fail "the tag's list lacks $FIRST_ID"
  click_widget @idBackBtn
  wait_log "lumo\\.router: back to /services/discounts/$FIRST_ID\$"

  route_command "go /home/profile/favorites/discounts"
  wait_location /home/profile/favorites/discounts
  wait_until "$E2E_TIMEOUT" _widget_shown "Discounts__discount_$FIRST_ID" ||
    fail "the favourites' discounts tab does not list $FIRST_ID"
  no_crash_in_log
}

_wheel_to() {
  local geometry top height xy
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  xy=$(at "$1")
  [ -n "$xy" ] || fail "no $1 to bring into view"
  xdotool mousemove --sync "${xy% *}" $((top + height / 2))
  for _ in $(seq 60); do
    xy=$(at "$1")
    [ -n "$xy" ] || fail "no $1 to bring into view"
    [ "${xy#* }" -gt $((top + 40)) ] && [ "${xy#* }" -lt $((top + height - 40)) ] && { sleep 0.3; return 0; }
    xdotool click 5
    sleep 0.15
  done
  fail "$1 never came into the window (at $xy)"
}
_wheel_up_to() {
  local geometry top height xy
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 60); do
    xy=$(at "$1")
    [ -n "$xy" ] || fail "no $1 to bring into view"
    [ "${xy#* }" -gt $((top + 120)) ] && [ "${xy#* }" -lt $((top + height - 40)) ] && { sleep 0.3; return 0; }
    xdotool mousemove --sync "${xy% *}" $((top + height / 2)) click 4
    sleep 0.15
  done
  fail "$1 never came into the window (at $xy)"
}
_categories_asked() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/get-section-events-by-user" |
    jq -e '[.[] | select(.method == "GET" and .query == "type=discounts")] | length >= 1' >/dev/null
}
_saves() {
  stand_get "$SAVES" | jq -c '[.[] | .body]'
}
_saved() {
  stand_get "$SAVES" |
    jq -e --arg id "$FIRST_ID" --arg t "$1" '[.[] | .body | fromjson | select(.objId == $id and .type == $t)] | length == 1' >/dev/null
}
_bodies() {
  stand_get "$SEARCH" | jq -c '[.[] | .body]'
}
_searched() {
  stand_get "$SEARCH" | jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}
_row_count() {
  local id n=0
  for id in 4118 4119 4120 4121 4122 4123 4124; do
    _widget_shown "Discounts__discount_$id" && n=$((n + 1))
  done
  echo "$n"
}
_rows() {
  [ "$(_row_count)" -ge "$1" ]
}
_no_loading_row() {
  ! _widget_shown Discounts__loading_row
}
_favourite_shown() {
  widgets DiscountDetailPage__favourite | grep -q .
}
_seen_prefix() {
  locations | grep -q "^$1"
}

e2e_main flow "$@"
