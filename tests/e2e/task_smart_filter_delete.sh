#!/usr/bin/env bash
# ivan.petrov deletes his stored smart filter "Важные в работе" from its own page, opened from the
# panel (a pop-up page, whose layer waits hidden under it): the bin asks "Удалить смарт-фильтр", and
# "Удалить" is pressed on the dialog itself, not on the page beneath it. It sends the DELETE for the
# filter's id; the page leads back to the panel, which lists the filter no more, nor does the stand.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/tasks"
  wait_location /services/tasks
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFiltersButton || fail "the tasks page shows no smart filters button"
  sleep 1
  click_widget TasksSmartFiltersButton
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFilters__createButton || fail "the panel did not open"
  wait_until "$E2E_TIMEOUT" _row_at_rest "Важные в работе" || fail "the panel lists no \"Важные в работе\": $(widgets TasksSmartFilters__row)"
  click_at TasksSmartFilters__row "Важные в работе"
  wait_location /services/tasks/smart-filter/edit/sf-1
  wait_until "$E2E_TIMEOUT" _widget_shown SmartFilterPage__delete || fail "the page shows no bin"
  sleep 1
  click_widget SmartFilterPage__delete
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "the bin asked for no confirmation"
  click_widget @idConfirmBtn
  local remove=/x-matrix/rest-api/smart-filter/delete/sf-1
  wait_until "$E2E_TIMEOUT" _has_requests "$remove" 1 ||
    fail "\"Удалить\" sent no DELETE; the stand saw $(stand_get '/_stand/requests' | jq -c '[.[].path] | .[-8:]'); the router: $(grep -E 'lumo\.router' "$MOBILE_LOG" | tail -5)"
  # Opened from the panel, the page leads back to it, which lists the filter no more.
  wait_log 'lumo\.router: back to /services/tasks/settings-smart-filters$'
  wait_until "$E2E_TIMEOUT" _row_gone || fail "the panel still lists it: $(widgets TasksSmartFilters__row)"
  wait_until "$E2E_TIMEOUT" _filter_gone || fail "the stand still keeps sf-1"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_row_gone() {
  _widget_shown TasksSmartFilters__createButton && [ -z "$(at TasksSmartFilters__row "Важные в работе")" ]
}
_filter_gone() {
  [ -z "$(stand_get /_stand/tasks | jq -r '.smartFilters[] | select(.filter.id == "sf-1") | .filter.id')" ]
}
# _row_at_rest NAME: the panel's row of that filter stands where it stood a moment ago.
_row_at_rest() {
  local first
  first=$(at TasksSmartFilters__row "$1")
  sleep 0.3
  [ -n "$first" ] && [ "$first" = "$(at TasksSmartFilters__row "$1")" ]
}

e2e_main flow "$@"
