#!/usr/bin/env bash
# ivan.petrov opens "Предложения для сотрудников" from the benefits menu of the services grid: the
# offers ask the content service once, "Ипотека для сотрудников" opens its page, a picture of its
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
  click_at @idForHomiesMenuTile "Предложения для сотрудников"
  wait_location /home/profile/promotional-rates
  wait_until "$E2E_TIMEOUT" _at_shown PromotionRateList__row "Ипотека для сотрудников" ||
    fail "the offers page shows no mortgage: $(widgets PromotionRateList__row)"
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

_offer_gallery_closed() {
  ! _widget_shown PhotoGalleryPager
}

e2e_main flow "$@"
