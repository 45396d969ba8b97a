#!/usr/bin/env bash
# The tasks page's filter button opens the filter page. Today as the start of the assignment dates
# and a year before as their end read "Некорректный интервал", and "Применить" then leads nowhere;
# an end after the start clears the error and the filter applies, opening its result list.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/tasks"
  wait_location /services/tasks
  wait_until "$E2E_TIMEOUT" _widget_shown TasksFilterButton || fail "the tasks page shows no filter button"
  click_settled TasksFilterButton
  wait_until "$E2E_TIMEOUT" _widget_shown IntervalDatePicker__start || fail "the filter page shows no dates"
  wait_until "$E2E_TIMEOUT" _widget_shown TasksFilterPage__applyButton || fail "the filter page shows no \"Применить\""

  # The start: the sheet opens on today.
  _pick IntervalDatePicker__start wheel0 0
  # The end: the year wheel one notch up, a year before.
  _pick IntervalDatePicker__end wheel2 -1
  wait_until "$E2E_TIMEOUT" _error_reads "Некорректный интервал" || fail "no interval error: $(widgets IntervalDatePicker__errorText)"
  local before
  before=$(grep -c 'lumo\.router: ' "$MOBILE_LOG" || true)
  click_widget TasksFilterPage__applyButton
  sleep 1
  [ "$(grep -c 'lumo\.router: ' "$MOBILE_LOG" || true)" = "$before" ] || fail "\"Применить\" led on with the interval wrong"
  _widget_shown IntervalDatePicker__start || fail "the filter page closed with the interval wrong"

  # The end two years on from there: after the start, the error goes and the filter applies.
  _pick IntervalDatePicker__end wheel2 2
  wait_until "$E2E_TIMEOUT" _error_gone || fail "the error stayed: $(widgets IntervalDatePicker__errorText)"
  click_widget TasksFilterPage__applyButton
  wait_until "$E2E_TIMEOUT" _seen_location_prefix /services/tasks/filter || fail "\"Применить\" opened no result list"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _pick FIELD WHEEL NOTCHES: the field's date sheet, the wheel turned by that many notches (down
# is later), "ВЫБРАТЬ".
_pick() {
  # The page slides up, and the sheet before goes, before a field takes a click.
  click_settled "$1"
  wait_until "$E2E_TIMEOUT" _picker_button || fail "$1 opened no date sheet"
  turn_wheel "$2" "$3"
  click_settled ZanthActionButtonSurface "ВЫБРАТЬ"
  wait_until "$E2E_TIMEOUT" _no_picker_button || fail "the date sheet stayed open"
  sleep 0.5
}
_picker_button() {
  [ -n "$(at ZanthActionButtonSurface "ВЫБРАТЬ")" ]
}
_no_picker_button() {
  ! _picker_button
}
_error_reads() {
  widgets IntervalDatePicker__errorText | grep -qF "text=$1"
}
_error_gone() {
  ! widgets IntervalDatePicker__errorText | grep -qF "text=Некорректный интервал"
}
_seen_location_prefix() {
  locations | grep -q "^$1"
}

e2e_main flow "$@"
