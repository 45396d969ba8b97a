#!/usr/bin/env bash
# ivan.petrov's stored smart filter "Важные в работе" from the tasks page's panel: its row opens
# the smart filter page with its name, and a new name is saved under the filter's id, with its
# other values; the panel lists it so and the stand keeps it.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/tasks"
  wait_location /services/tasks
  _open_panel
  wait_until "$E2E_TIMEOUT" _row_at_rest "Важные в работе" || fail "the panel lists no \"Важные в работе\": $(widgets TasksSmartFilters__row)"
  click_at TasksSmartFilters__row "Важные в работе"
  wait_location /services/tasks/smart-filter/edit/sf-1
  wait_until "$E2E_TIMEOUT" _field_reads TitleField__editor "Важные в работе" || fail "the page shows the name $(widgets TitleField__editor)"
  # The page slides in before its field takes clicks.
  sleep 1
  local typed
  for typed in 1 2 3; do
    click_widget TitleField__editor
    sleep 0.3
    slow_type "Важное сейчас"
    wait_until 5 _field_reads TitleField__editor "Важное сейчас" && break
  done
  _field_reads TitleField__editor "Важное сейчас" || fail "the name reads $(widgets TitleField__editor)"
  click_widget SmartFilterPage__saveButton
  local save=/x-matrix/rest-api/smart-filter/save body
  wait_requests "$save" 1
  body=$(stand_get "/_stand/requests?path=$save" | jq -c '.[0].body | fromjson')
  [ "$(jq -r '.id' <<<"$body")" = sf-1 ] || fail "the save named another filter: $body"
  [ "$(jq -r '.name' <<<"$body")" = "Важное сейчас" ] || fail "the save body was $body"
  [ "$(jq -r '.isImportance' <<<"$body")" = true ] || fail "the save lost the filter's values: $body"
  wait_until "$E2E_TIMEOUT" _row_at_rest "Важное сейчас" || fail "the panel does not list the new name: $(widgets TasksSmartFilters__row)"

  # The stand keeps the new name under the same id.
  [ "$(stand_get /_stand/tasks | jq -r '.smartFilters[] | select(.filter.id == "sf-1") | .filter.name')" = "Важное сейчас" ] ||
    fail "the stand keeps sf-1 as $(stand_get /_stand/tasks | jq -c '.smartFilters[] | select(.filter.id == "sf-1") | .filter.name')"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_open_panel() {
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFiltersButton || fail "the tasks page shows no smart filters button"
  sleep 1
  click_widget TasksSmartFiltersButton
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFilters__createButton || fail "the panel did not open"
}
# _row_at_rest NAME: the panel's row of that filter stands where it stood a moment ago.
_row_at_rest() {
  local first
  first=$(at TasksSmartFilters__row "$1")
  sleep 0.3
  [ -n "$first" ] && [ "$first" = "$(at TasksSmartFilters__row "$1")" ]
}
# _field_reads NAME TEXT: the field of that id or name shows the text.
_field_reads() {
  widgets "$1" | grep -qxE ".*text=$2"
}

e2e_main flow "$@"
