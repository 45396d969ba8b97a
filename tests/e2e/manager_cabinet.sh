#!/usr/bin/env bash
# The manager's cabinet as ivan.petrov opens it: the profile's "Кабинет руководителя" leads to
# /home/profile/boss; "Моя команда" loads the team (one POST of the subordinates, rows with their
# statuses); a status ticked in the filter sheet and the sheet closed sends one more POST naming
# it. "Аналитические панели" with the current month picked from the two calendars sends the
# statistics and the list, shows the total and the first page of the absent ones.
source "$(dirname "$0")/lib.sh"

MOBILE=/lumo-user-auth/api/v1/mobile

# team_posts: the bodies of the team's loads, one line each (the filters' GET shares the prefix).
team_posts() {
  stand_get "/_stand/requests?path=$MOBILE/subordinates" |
    jq -c --arg p "$MOBILE/subordinates" '.[] | select(.method == "POST" and .path == $p) | .body | fromjson'
}
_team_posts() {
  [ "$(team_posts | wc -l)" -ge "$1" ]
}

flow() {
  stand_start
  start_signed_in

  wait_until "$E2E_TIMEOUT" _widget_shown appBarProfileBtn || fail "the bar shows no profile button"
  click_widget appBarProfileBtn
  wait_location /home/profile
  wait_until "$E2E_TIMEOUT" _widget_shown ProfileBossRow || fail "the profile offers no \"Кабинет руководителя\""
  click_widget ProfileBossRow
  wait_location /home/profile/boss
  wait_until "$E2E_TIMEOUT" _widget_shown BossTeamTile || fail "the cabinet shows no \"Моя команда\""

  click_widget BossTeamTile
  wait_location /home/profile/boss/subordinates
  wait_until "$E2E_TIMEOUT" _team_posts 1 || fail "the team was never asked for"
  wait_until "$E2E_TIMEOUT" _widget_shown SubordinateTileSurface || fail "the team shows no row"
  widgets SubordinateTileSurface | grep -qE 'Отпуск|Больничный|Командировка' ||
    fail "no row carries a status: $(widgets SubordinateTileSurface | head -n 5)"

  wait_until "$E2E_TIMEOUT" _filters_ready || fail "the filter values never loaded"
  click_widget SubordinatesFiltersButtonSurface
  wait_until "$E2E_TIMEOUT" _widget_shown SubordinatesFilterRow || fail "the sheet lists no value"
  local status
  status=$(widgets SubordinatesFilterRow | head -n 1 | sed 's/.*text=//')
  click_settled SubordinatesFilterRow
  key Escape
  wait_until "$E2E_TIMEOUT" _team_posts 2 || fail "closing the sheet reloaded nothing"
  local body
  body=$(team_posts | tail -n 1)
  echo "e2e: filtered by $status: $body"
  jq -e '(.statuses | length) == 1 and (.statuses[0].id | length) > 0' <<< "$body" > /dev/null ||
    fail "the reload names no status: $body"
  [ "$(team_posts | wc -l)" -eq 2 ] || fail "the filter sent $(team_posts | wc -l) loads"

  # The sheet again: the status unticked, then a click on the page above the sheet closes it and
  # applies, as Escape did. The filters outgrow the window, so the sheet stops short of its top.
  click_widget SubordinatesFiltersButtonSurface
  wait_until "$E2E_TIMEOUT" _widget_shown SubordinatesFilterRow || fail "the sheet opened no more"
  click_settled SubordinatesFilterRow
  local sheet_box sheet_x sheet_y
  sheet_box=$(widgets SubordinatesFilters | awk '$1 == "SubordinatesFilters" { for (i = 2; i <= NF; i++) if ($i ~ /^box=/) print substr($i, 5) }' | head -n 1)
  IFS=, read -r sheet_x sheet_y _ _ <<< "$sheet_box"
  [ -n "$sheet_y" ] || fail "the sheet's content has no box"
  local window_y
  window_y=$(xdotool getwindowgeometry --shell "$WINDOW" | sed -n 's/^Y=//p')
  [ "$sheet_y" -gt $((window_y + 40)) ] || fail "the sheet reaches the window's top (its content at $sheet_y, the window at $window_y)"
  click_point $((sheet_x + 40)) $((window_y + 20))
  wait_until "$E2E_TIMEOUT" _team_posts 3 || fail "a click above the sheet applied nothing"
  wait_until "$E2E_TIMEOUT" _sheet_gone || fail "a click above the sheet left it open"
  body=$(team_posts | tail -n 1)
  jq -e '(.statuses | length) == 0' <<< "$body" > /dev/null || fail "the unticked status is still sent: $body"
  [ "$(team_posts | wc -l)" -eq 3 ] || fail "the click sent $(team_posts | wc -l) loads"

  key alt+Left
  wait_log 'lumo\.router: back to /home/profile/boss$'
  wait_until "$E2E_TIMEOUT" _widget_shown BossAnalyticsTile || fail "the cabinet shows no \"Аналитические панели\""
  click_widget BossAnalyticsTile
  wait_location /home/profile/boss/analyze
  wait_until "$E2E_TIMEOUT" _widget_shown AnalyzeStartDate || fail "the analytics show no start date"
  [ "$(request_count "$MOBILE/absenceStatistics")" -eq 0 ] || fail "the analytics asked before any date"
  click_widget AnalyzeStartDate
  wait_until "$E2E_TIMEOUT" _widget_shown MonthCalendar || fail "the start date opened no calendar"
  key Home
  key Return
  click_widget AnalyzeEndDate
  wait_until "$E2E_TIMEOUT" _widget_shown MonthCalendar || fail "the end date opened no calendar"
  key End
  key Return
  wait_requests "$MOBILE/absenceStatistics/count" 1 || fail "the month sent no statistics request"
  wait_requests "$MOBILE/absenceStatistics/list" 1 || fail "the month sent no list request"
  requests "$MOBILE/absenceStatistics/count" | head -n 1
  wait_until "$E2E_TIMEOUT" _widget_shown AnalyzeTotal || fail "the analytics show no total"
  widgets AnalyzeTotal | grep -qF 'text=30' || fail "the total reads $(widgets AnalyzeTotal)"
  wait_until "$E2E_TIMEOUT" _widget_shown SubordinateTileSurface || fail "the absent list shows no row"
  key alt+Left
  wait_log 'lumo\.router: back to /home/profile/boss$'
  wait_until "$E2E_TIMEOUT" _widget_shown BossTeamTile || fail "back from the analytics left the cabinet"
  key alt+Left
  wait_log 'lumo\.router: back to /home/profile$'
  if grep -E 'lumo\.async: async task .* failed' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_sheet_gone() {
  ! _widget_shown SubordinatesFilterRow
}

_filters_ready() {
  [ "$(request_count "$MOBILE/subordinates/filters")" -ge 1 ] && _widget_shown SubordinatesFiltersButtonSurface
}

e2e_main flow "$@"
