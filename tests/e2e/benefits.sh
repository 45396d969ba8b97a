#!/usr/bin/env bash
# ivan.petrov opens "Предложения для сотрудников" from the benefits menu of the services grid: a first
# answer that fails shows inside the page's margins and F5 loads the offers, whose "Все" of the cards
# ends at their edge at 1280 and 1440 wide; "Ипотека для сотрудников" opens its page, a picture of its
# description the gallery (fetched from the file storage, closed by Escape) and its first rate
# line its own page; back on the services page, "Помощь Банка" opens the material aid information, its
# first kind's sheet, and "Подать заявку" the material aid claim form's list.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  open_tile "Льготы и программы для сотрудников"
  wait_until "$E2E_TIMEOUT" _at_shown @idForHomiesMenuTile "Предложения для сотрудников" ||
    fail "the benefits menu shows no \"Предложения для сотрудников\""
  # The offers' first answer fails: the failure stands inside the page's side margins, and F5 loads
  # the offers.
  stand_post /_stand/script '{"method": "POST", "path": "/lumo-cms/api/v1/content/search", "status": 500, "json": {"success": false}, "times": 1}' > /dev/null
  click_at @idForHomiesMenuTile "Предложения для сотрудников"
  wait_location /home/profile/promotional-rates
  wait_until "$E2E_TIMEOUT" _widget_shown @idNotFoundText || fail "the failed offers show no failure: $(widgets)"
  _inside_margins @idNotFoundText || fail "the failure leaves the page's margins: $(widgets @idNotFoundText) in $(widgets PromotionalRatesPage)"
  key F5
  wait_until "$E2E_TIMEOUT" _at_shown PromotionRateList__row "Ипотека для сотрудников" ||
    fail "the offers page shows no mortgage: $(widgets PromotionRateList__row)"
  # "Все" of the cards ends where the cards end, in this window and a wider one.
  _all_link_lines_up || fail "\"Все\" of the cards does not end at their edge: $(widgets sectionShowAll)"
  local width height
  read -r width height < <(xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '{ v[$1] = $2 } END { print v["WIDTH"], v["HEIGHT"] }')
  xdotool windowsize "$WINDOW" 1440 "$height"
  wait_until "$E2E_TIMEOUT" window_width_is 1440 || fail "the window never widened to 1440"
  wait_until "$E2E_TIMEOUT" _all_link_lines_up || fail "at 1440 wide \"Все\" of the cards does not end at their edge: $(widgets sectionShowAll)"
  xdotool windowsize "$WINDOW" "$width" "$height"
  wait_until "$E2E_TIMEOUT" window_width_is "$width" || fail "the window never took its width back"
  click_at PromotionRateList__row "Ипотека для сотрудников"
  wait_location /home/profile/promotional-rates/5201
  wait_until "$E2E_TIMEOUT" _widget_shown markdownPicture0 || fail "the offer's description shows no picture"
  click_settled markdownPicture0
  wait_until "$E2E_TIMEOUT" _widget_shown PhotoGalleryPager || fail "the offer's picture opened no gallery"
  wait_requests "/storage/api/v1/getFile/961" 1 || fail "the gallery never fetched the offer's picture"
  key Escape
  wait_until "$E2E_TIMEOUT" _offer_gallery_closed || fail "Escape left the offer's gallery open"
  locations | tail -n 1 | grep -qxF /home/profile/promotional-rates/5201 ||
    fail "closing the gallery left the offer: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _widget_shown PromotionalRatesDetailPage__rate || fail "the offer shows no rate line"
  # The pictures put the rate lines under the window's bottom edge.
  wheel_into_view PromotionalRatesDetailPage__rate
  click_settled PromotionalRatesDetailPage__rate
  wait_location /home/profile/promotional-rates/5201/rate-4

  click_widget @idMainMenuServiceBtn
  wait_location /services
  open_tile "Помощь Банка"
  wait_location /services/self-services/material-aid
  wait_until "$E2E_TIMEOUT" _widget_shown MaterialAidPage__kind || fail "the material aid page shows no kind of aid"
  click_at MaterialAidPage__kind
  wait_until "$E2E_TIMEOUT" _widget_shown MaterialAidDetailPage__button || fail "the first kind's sheet shows no button"
  click_settled MaterialAidDetailPage__button
  wait_location /services/self-services/claims/material-aid
  no_crash_in_log
}

# _box ID [TEXT]: "left top right bottom" of the first such widget listed.
_box() {
  widgets "$1" | awk -v want="${2:-}" '
    !found { text = substr($0, index($0, "text=") + 5)
      if (want == "" || text == want) for (i = 2; i <= NF; i++) if ($i ~ /^box=/) {
        split(substr($i, 5), b, ","); print b[1], b[2], b[1] + b[3], b[2] + b[4]; found = 1 } }'
}
_inside_margins() {
  local page shown
  page=$(_box PromotionalRatesPage) shown=$(_box "$1")
  [ -n "$page" ] && [ -n "$shown" ] || return 1
  read -r pl _ pr _ <<< "$page"
  read -r sl _ sr _ <<< "$shown"
  [ "$sl" -ge $((pl + 24)) ] && [ "$sr" -le $((pr - 24)) ]
}
# The link above the first card of "Карты" ends within a pixel of that card's right edge.
_all_link_lines_up() {
  local card link
  card=$(_box PromotionRateList__row "Дебетовая карта «Зарплатная плюс»")
  [ -n "$card" ] || return 1
  read -r _ ct cr _ <<< "$card"
  link=$(widgets sectionShowAll | awk -v top="$ct" '
    { for (i = 2; i <= NF; i++) if ($i ~ /^box=/) { split(substr($i, 5), b, ",")
        if (b[2] < top && b[2] > best) { best = b[2]; right = b[1] + b[3] } } }
    END { if (best != "") print right }')
  [ -n "$link" ] || return 1
  [ $((link - cr)) -le 1 ] && [ $((cr - link)) -le 1 ]
}
_offer_gallery_closed() {
  ! _widget_shown PhotoGalleryPager
}

e2e_main flow "$@"
