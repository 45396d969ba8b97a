#!/usr/bin/env bash
# ivan.petrov opens "Новости" from the services grid: the feed shows the stories strip and the cards
# of "ГО"; the wheel to the list's end brings the second page; "РФ" lists its section, and an
# unread card opens its page. Back on the home page the important news, the stories row and the
# appeal banner show. The stand saw "ГО" pages 0 and 1, then "РФ", and one view of the opened card.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Новости\": $(widgets @idServicesCard | sed 's/.*text=//' | tr '\n' '|')"
  local tile
  tile=$(at @idServicesCard "Новости")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $tile click 1
  wait_location /services/news
  wait_until "$E2E_TIMEOUT" _widget_shown ListOfStories || fail "the feed shows no stories strip"
  wait_until "$E2E_TIMEOUT" _widget_shown NewsItem || fail "the feed shows no card"

  # To the list's end: the trailing placeholder asks for the next page.
  local list i
  list=$(at NewsList)
  [ -n "$list" ] || fail "the feed shows no list"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 60); do
    _asked '.contentInfo.section == "ГО" and .pageInfo.page == 1' && break
    xdotool click 5
    sleep 0.1
  done
  wait_until "$E2E_TIMEOUT" _asked '.contentInfo.section == "ГО" and .pageInfo.page == 1' ||
    fail "the end of the list asked for no second page: $(_bodies)"
  # Twenty of twenty held: the placeholder goes.
  wait_until "$E2E_TIMEOUT" _all_held || fail "the second page left the trailing placeholder"

  # Back up to the tabs, the list's first row: a row is built a little ahead of the view, so until
  # the tabs lie below the strip they are above the list's top. (A wheel at the very top refreshes.)
  local strip tabs
  strip=$(at ListOfStories)
  for i in $(seq 1 80); do
    tabs=$(at NewsTab-РФ)
    [ -n "$tabs" ] && [ "${tabs#* }" -gt $((${strip#* } + 80)) ] && break
    xdotool click 4
    sleep 0.1
  done
  sleep 0.5
  click_widget NewsTab-РФ
  wait_until "$E2E_TIMEOUT" _asked '.contentInfo.section == "РФ"' || fail "\"РФ\" asked for nothing: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _card_shown "Филиал в Новосибирске открыт" || fail "\"РФ\" shows none of its cards"
  sleep 0.5
  local card
  # The topmost card, in view under the tabs: the section's first, unread.
  card=$(widgets NewsItem | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[2], xy[1] } }' |
    sort -n | awk 'NR == 1 { print $2, $1 }')
  [ -n "$card" ] || fail "no card to open"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $card click 1
  wait_until "$E2E_TIMEOUT" _at_detail || fail "the card opened no page of its own: $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _viewed || fail "the opened card was not marked read"

  click_widget @idMainMenuHomeBtn
  wait_location /home
  wait_until "$E2E_TIMEOUT" _home_news 3 || fail "the home page shows no three important news"
  wait_until "$E2E_TIMEOUT" _widget_shown HomePage__stories || fail "the home page shows no stories"
  wait_until "$E2E_TIMEOUT" _widget_shown AppealsForHomePage || fail "the home page shows no appeal banner"

  local order
  order=$(stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -r '[.[] | .body | fromjson | select(.contentInfo.type == "news" and .contentInfo.section != null and .contentInfo.section != "От первого лица") | "\(.contentInfo.section):\(.pageInfo.page)"] | join(",")')
  [ "$order" = "ГО:0,ГО:1,РФ:0" ] || fail "the feed asked $order"
  local views
  views=$(stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save" |
    jq -r '[.[] | .body | fromjson | select(.type == "view" and .objType == "news")] | length')
  [ "$views" = 1 ] || fail "the card was marked read $views times"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tile_shown() {
  [ -n "$(at @idServicesCard "Новости")" ]
}
_card_shown() {
  widgets NewsItem | grep -qF "$1"
}
_bodies() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" | jq -c '[.[] | .body | fromjson | .contentInfo]'
}
_asked() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}
_at_detail() {
  locations | tail -n1 | grep -q '/services/news/news-detail/'
}
_viewed() {
  stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save" |
    jq -e '[.[] | .body | fromjson | select(.type == "view")] | length == 1' >/dev/null
}
_all_held() {
  [ -z "$(at NewsLoadingMore)" ] && [ -n "$(at NewsItem)" ]
}
_home_news() {
  [ "$(widgets NewsItemForHomePageCard | grep -c .)" -ge "$1" ]
}

e2e_main flow "$@"
