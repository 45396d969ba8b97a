#!/usr/bin/env bash
# ivan.petrov in "Плюшки": a go to another "tabIndex" while the module shows only switches the tab
# (the module's page stays; "-1" and "x" give the campaigns). A campaign's category
# "Все" opens its task list five at a time. In "Профиль", "У вас плюшек" opens "История операций":
# unfolded, the totals read "Начислено: …" and "Списано: …", and "Начислено" tapped stands alone
# while the stand records the typed request. An order from "Мои заказы" → "Все" names its recipient
# in three rows, name, e-mail and phone. "Мои задания" → "Все" offers one chip "Баллы начислены",
# whose request carries both awarded codes.
source "$(dirname "$0")/lib.sh"

readonly NM=/lumo-nm/api/v1

flow() {
  stand_start
  start_signed_in
  route_command "go /services/motivation"
  wait_location /services/motivation
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationCampaignsPage || fail "the module shows no campaigns"
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationListTile || fail "the campaigns tab shows no campaign"

  # The tab by the location's query alone: the module's page stays the one it was (so nothing of
  # the module starts again), its tab switches, "-1" and "x" give the campaigns.
  local module
  module=$(_page_id)
  [ -n "$module" ] || fail "no module page listed"
  local go page
  for go in "1 MotivationMarketPage" "-1 MotivationCampaignsPage" "2 MotivationProfilePage" "x MotivationCampaignsPage"; do
    page=${go#* }
    route_command "go /services/motivation?tabIndex=${go%% *}"
    wait_log "lumo\.router: location /services/motivation\?tabIndex=${go%% *}\$"
    wait_until "$E2E_TIMEOUT" _widget_shown "$page" || fail "tabIndex=${go%% *} did not show $page"
    [ "$(_page_id)" = "$module" ] || fail "tabIndex=${go%% *} made the module's page anew"
  done

  # A campaign's category: "Все" opens its list, five tasks a page.
  _click_tile "Здоровый образ жизни"
  wait_location /services/motivation/campaign/1
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationListHeaderAll || fail "the campaign shows no category \"Все\""
  click_settled MotivationListHeaderAll
  wait_log 'lumo\.router: location /services/motivation/task-list/[A-Z_]+/1$'
  wait_requests "$NM/task/listByCampaignAndCategory" 1
  _last_body "$NM/task/listByCampaignAndCategory" | jq -e '.paramPage.pageInfo.page == 0 and .paramPage.pageInfo.size == 5' >/dev/null ||
    fail "the category list asked $(_last_body "$NM/task/listByCampaignAndCategory")"
  back_to '/services/motivation/campaign/1$'
  back_to '/services/motivation(\?.*)?$'

  # The wallet's chips.
  click_widget MotivationTab-2
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationAvailableRow || fail "\"Профиль\" shows no \"У вас плюшек\""
  click_settled MotivationAvailableRow
  wait_location /services/motivation/transactions
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationWalletStatsToggle || fail "the wallet shows no statistics"
  click_settled MotivationWalletStatsToggle
  wait_until "$E2E_TIMEOUT" _chips_read 'Начислено: [0-9]+' 'Списано: [0-9]+' || fail "the chips read: $(_chips | tr '\n' '|')"
  local before
  before=$(_posts "$NM/wallet/history")
  click_settled MotivationWalletChip "$(_chips | grep '^Начислено' | head -n1)"
  wait_until "$E2E_TIMEOUT" _chips_read '^Начислено$' || fail "the tapped chip does not stand alone: $(_chips | tr '\n' '|')"
  wait_requests "$NM/wallet/history" $((before + 1))
  _last_body "$NM/wallet/history" | jq -e '.historyType == "ADDED"' >/dev/null ||
    fail "the typed request was $(_last_body "$NM/wallet/history")"
  click_settled MotivationWalletChip "Начислено"
  wait_until "$E2E_TIMEOUT" _chips_read 'Начислено: [0-9]+' 'Списано: [0-9]+' || fail "the chip tapped again left $(_chips | tr '\n' '|')"
  back_to '/services/motivation(\?.*)?$'

  # An order's recipient.
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationProfileOrder-0 || fail "\"Профиль\" lists no order"
  _click_all 2
  wait_location /services/motivation/orders
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationListTile || fail "\"Мои заказы\" lists no order"
  click_settled MotivationListTile
  wait_log 'lumo\.router: location /services/motivation/order/[0-9]+$'
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationOrderRecipient__phone || fail "the recipient has no phone row: $(widgets | grep MotivationOrderRecipient)"
  local row want
  for row in name email phone; do
    case $row in
      name) want="Петров И. С." ;;
      email) want="Ivan.Petrov@go.lumo.test" ;;
      phone) want="79161234567" ;;
    esac
    [ -n "$(at "MotivationOrderRecipient__$row" "$want")" ] ||
      fail "the recipient's $row row reads $(widgets "MotivationOrderRecipient__$row" | sed 's/.*text=//')"
  done
  back_to '/services/motivation/orders$'
  back_to '/services/motivation(\?.*)?$'

  # The reports' chips.
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationProfileReport-0 || fail "\"Профиль\" lists no report"
  _click_all 1
  wait_location /services/motivation/task-executions
  wait_until "$E2E_TIMEOUT" _at_shown ZanthChoiceChipSurface "Баллы начислены" || fail "\"Мои задания\" offers no \"Баллы начислены\""
  local awarded
  awarded=$(widgets ZanthChoiceChipSurface | grep -c 'text=Баллы начислены$' || true)
  [ "$awarded" = 1 ] || fail "\"Мои задания\" offers $awarded chips \"Баллы начислены\""
  before=$(_posts "$NM/taskExecution/list")
  click_settled ZanthChoiceChipSurface "Баллы начислены"
  wait_requests "$NM/taskExecution/list" $((before + 1))
  _last_body "$NM/taskExecution/list" | jq -e '.filter.taskExecution.statuses | sort == ["COMPETITION_TASK_COMPLETED", "POINTS_AWARDED"]' >/dev/null ||
    fail "the chip asked for $(_last_body "$NM/taskExecution/list")"
  no_crash_in_log
}

# back_to REGEX: the app bar's back arrow, until the router logs a new return to a location that
# matches.
back_to() {
  local before
  before=$(grep -cE "lumo\.router: back to $1" "$MOBILE_LOG" || true)
  click_settled @idBackBtn
  wait_until "$E2E_TIMEOUT" _returned "$1" "$before" || fail "the back arrow never led back to /$1/"
}
_returned() {
  [ "$(grep -cE "lumo\.router: back to $1" "$MOBILE_LOG" || true)" -gt "$2" ]
}

# The requests of a method to exactly that path.
_count() {
  stand_get "/_stand/requests?path=$2" | jq --arg p "$2" --arg m "$1" '[.[] | select(.path == $p and .method == $m)] | length'
}
_posts() { _count POST "$1"; }
_page_id() {
  widgets MotivationPage | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^id=/) { print substr($i, 4); exit } }'
}
_last_body() {
  stand_get "/_stand/requests?path=$1" | jq -r --arg p "$1" '[.[] | select(.path == $p)] | .[-1].body'
}
_chips() {
  widgets MotivationWalletChip | sed -n 's/.*text=//p'
}
# _chips_read PATTERN...: the chips, in order, one pattern each.
_chips_read() {
  local shown
  mapfile -t shown < <(_chips)
  [ "${#shown[@]}" = $# ] || return 1
  local i=0 want
  for want in "$@"; do
    [[ ${shown[$i]} =~ $want ]] || return 1
    i=$((i + 1))
  done
}
# _click_tile TITLE: the module's list tile of that title.
_click_tile() {
  wait_until "$E2E_TIMEOUT" _at_shown MotivationListTile "$1" || fail "no tile \"$1\": $(widgets MotivationListTile | sed 's/.*text=//' | tr '\n' '|')"
  click_settled MotivationListTile "$1"
}
# _click_all N: the profile's N-th "Все" (the reports' first, the orders' second), the page turned
# by the wheel until it stands in the window.
_click_all() {
  local geometry top height xy y
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 1 20); do
    xy=$(_all_at "$1")
    [ -n "$xy" ] || fail "the profile shows no \"Все\" number $1"
    y=${xy#* }
    if [ "$y" -lt $((top + height - 60)) ]; then
      sleep 0.3
      # shellcheck disable=SC2046
      xdotool mousemove --sync $(_all_at "$1") click 1
      return 0
    fi
    # shellcheck disable=SC2086
    xdotool mousemove --sync ${xy% *} $((top + height / 2)) click 5
    sleep 0.2
  done
  fail "the profile's \"Все\" number $1 never came into the window"
}
_all_at() {
  widgets MotivationListHeaderAll | sed -n "${1}p" | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2] } }'
}

e2e_main flow "$@"
