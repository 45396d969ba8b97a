#!/usr/bin/env bash
# ivan.petrov (two retail positions and a small-business one) meets his score card on the home
# page with the scheme switcher on "Розничный бизнес", opens the score page from it, filters the
# history by this year in the filters popup, and, back on an unfiltered page, goes from his first
# position's thresholds link to the thresholds and from a product group to its accruals. The stand
# saw the summary asked for at its literal path and a history body of that year.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  local year
  year=$(stand_get /_stand/clock | jq -r '.today[0:4]')

  open_score_page

  # The filters popup: this year, then "Применить".
  wait_until "$E2E_TIMEOUT" _widget_shown ScoreMotivationMainPage__sortingButton || fail "the page shows no filters button"
  click_widget ScoreMotivationMainPage__sortingButton
  wait_until "$E2E_TIMEOUT" _chip_shown "$year" || fail "the filters offer no year $year: $(widgets ScoreMotivationFiltersPage__chip | sed 's/.*text=//' | tr '\n' '|')"
  # The years lie low in the popup: the list is wheeled down to them first.
  local list chip i
  list=$(at ScoreMotivationFiltersPage__list)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 10); do xdotool click 5; sleep 0.05; done
  sleep 0.3
  chip=$(at ScoreMotivationFiltersPage__chip "$year")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $chip click 1
  wait_until "$E2E_TIMEOUT" _chip_shown "2 квартал" "4 квартал" || fail "choosing the year offered no quarters"
  click_widget ScoreMotivationFiltersPage__apply
  wait_until "$E2E_TIMEOUT" _widget_shown ScoreMotivationMainPage__filterChip || fail "the page shows no chip of the applied year"
  wait_until "$E2E_TIMEOUT" _history_of_year "$year" || fail "the stand saw no history body of the year $year"

  # The literal path of the summary.
  stand_get "/_stand/requests?path=/lumo-score-motivation/api/v1/motivation/score/" |
    jq -e '[.[] | select(.path == "/lumo-score-motivation/api/v1/motivation/score/" and .query == "mode=MONTH")] | length > 0' >/dev/null ||
    fail "the summary was not asked for at .../motivation/score/?mode=MONTH"

  # A fresh page from the home card: the first position's thresholds, then a group's accruals.
  open_score_page
  wait_until "$E2E_TIMEOUT" _widget_shown ScoreMotivationMainPage__summaryCardExp__header || fail "no position cards"
  click_widget ScoreMotivationMainPage__summaryCardExp__header
  wait_until "$E2E_TIMEOUT" _widget_shown ScoreMotivationMainPage__thresholdsLink || fail "the position's card shows no thresholds link"
  # The header scrolls the opened card into view first.
  sleep 0.5
  click_widget ScoreMotivationMainPage__thresholdsLink
  wait_log 'lumo\.router: location /services/score-motivation/thresholds\?positionType='
  wait_until "$E2E_TIMEOUT" _widget_shown ScoreMotivationThresholdsPage__progressCard || fail "the thresholds show no product group"
  click_widget ScoreMotivationThresholdsPage__progressCard
  wait_location /services/score-motivation/transactions
  wait_requests /lumo-score-motivation/api/v1/motivation/score/history 3
}

open_score_page() {
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthDashboardScoreMotivation__tap || fail "the home page shows no score card"
  [ -n "$(at HomeScoreMotivationSection__type "Розничный бизнес")" ] || fail "the switcher does not read \"Розничный бизнес\""
  click_widget ZanthDashboardScoreMotivation__tap
  wait_location /services/score-motivation
}

_chip_shown() {
  local want
  for want in "$@"; do
    [ -n "$(at ScoreMotivationFiltersPage__chip "$want")" ] || return 1
  done
}

_history_of_year() {
  stand_get "/_stand/requests?path=/lumo-score-motivation/api/v1/motivation/score/history" |
    jq -e --arg y "$1" '[.[] | .body | fromjson? | select(.years == [$y] and .months == [])] | length > 0' >/dev/null
}

e2e_main flow "$@"
