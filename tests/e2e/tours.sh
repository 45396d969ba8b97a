#!/usr/bin/env bash
# ivan.petrov's calendar tour comes once: with the three tours set back to "0" on the stand, the
# services tile "Календарь" opens the calendar and its tour over it; "Далее" six times ends it,
# the stand records the completed version and the overlay is gone; the calendar opened again
# shows no tour. The score card on the home page then opens the score page and its tour, and
# "Пропустить" ends it with the score tour's version recorded.
source "$(dirname "$0")/lib.sh"

readonly SETTINGS=/_stand/user-params/settings/ivan.petrov@go.lumo.test

flow() {
  stand_start
  local groups
  groups=$(stand_get "$SETTINGS") || fail "the stand gave no settings of ivan.petrov"
  groups=$(jq -c '.INTRO = {"MESSENGER_INTRO": "0", "CALENDAR_INTRO": "0", "SCORES_INTRO": "0"}' <<<"$groups")
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' --data "$groups" "$STAND_URL$SETTINGS" >/dev/null ||
    fail "the stand took no settings"
  start_signed_in

  open_services
  open_tile "Календарь"
  wait_location /calendar
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthIntro || fail "the calendar's tour never showed"
  local saves i
  saves=$(request_count /lumo-user-params/api/v1/save)
  for i in 1 2 3 4 5 6; do
    wait_until "$E2E_TIMEOUT" _widget_shown @idIntroNext || fail "step $i shows no \"Далее\""
    sleep 1.2
    click_settled @idIntroNext
  done
  wait_until "$E2E_TIMEOUT" _no_tour || fail "the tour's overlay stayed after its last step"
  wait_requests /lumo-user-params/api/v1/save $((saves + 1)) || fail "the finished tour was never recorded"
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body' |
    grep -q 'CALENDAR_INTRO\\":\\"1\\"' ||
    fail "the record holds no CALENDAR_INTRO 1: $(stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body')"

  # Recorded: the calendar opened again brings no tour.
  click_widget @idMainMenuServiceBtn
  wait_location /services
  open_tile "Календарь"
  wait_location /calendar
  sleep 3
  _no_tour || fail "the recorded tour came again"

  # The score tour: from the home page's score card, ended at once by "Пропустить".
  click_widget @idMainMenuHomeBtn
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthDashboardScoreMotivation__tap || fail "the home page shows no score card"
  click_widget ZanthDashboardScoreMotivation__tap
  wait_location /services/score-motivation
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthIntro || fail "the score page's tour never showed"
  saves=$(request_count /lumo-user-params/api/v1/save)
  wait_until "$E2E_TIMEOUT" _widget_shown @idIntroSkip || fail "the score tour shows no \"Пропустить\""
  sleep 1.2
  click_settled @idIntroSkip
  wait_until "$E2E_TIMEOUT" _no_tour || fail "the score tour's overlay stayed after \"Пропустить\""
  wait_requests /lumo-user-params/api/v1/save $((saves + 1)) || fail "the skipped score tour was never recorded"
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body' |
    grep -q 'SCORES_INTRO\\":\\"1\\"' ||
    fail "the record holds no SCORES_INTRO 1: $(stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body')"
  no_crash_in_log
}

_no_tour() {
  ! _widget_shown ZanthIntro
}

e2e_main flow "$@"
