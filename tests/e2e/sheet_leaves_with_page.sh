#!/usr/bin/env bash
# A sheet goes with the page it was opened over: on "Задачи" the smart filters' sheet
# ("Настройка смарт-фильтров") is open when the program goes to the home page by itself, and the
# home page shows with no sheet over it. Then a double click on the note dialog's "Подтвердить" of
# "Пометить как выполненное" sends one report, and its second click opens nothing on the result
# list the first one uncovered.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _widget_shown ServicesPageSections || fail "the services page shows no list"
  wheel_to_tile at @idServicesCard "Задачи"
  wait_location /services/tasks
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFiltersButton || fail "the tasks page shows no smart filters button"
  click_widget TasksSmartFiltersButton
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFilter || fail "no sheet \"Настройка смарт-фильтров\""

  # The program's own go, as a notification or a link sends it.
  route_command "go /home"
  wait_location /home
  wait_until "$E2E_TIMEOUT" _sheet_gone || fail "the smart filters' sheet stays over the home page"
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuServiceBtn || fail "the home page shows no rail"

  open_services
  wait_until "$E2E_TIMEOUT" _widget_shown ServicesPageSections || fail "the services page shows no list"
  wheel_to_tile at @idServicesCard "Задачи"
  wait_location /services/tasks
  wait_until "$E2E_TIMEOUT" _widget_shown TaskFilterRow || fail "the tasks page shows no rows"
  local row
  row=$(widgets TaskFilterRow | grep -F "text=Мои задачи" | sed 's/.* at=\([0-9]*\),\([0-9]*\) .*/\1 \2/')
  [ -n "$row" ] || fail "no row \"Мои задачи\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $row click 1
  wait_until "$E2E_TIMEOUT" _seen_location_prefix /services/tasks/filter || fail "the row opened no result page"
  wait_until "$E2E_TIMEOUT" _many_tasks || fail "the result page lists fewer than two tasks"
  click_widget TaskListItemTap
  wait_until "$E2E_TIMEOUT" _seen_location_prefix /services/tasks/detail/ || fail "the task opened no detail page"
  wait_until "$E2E_TIMEOUT" _widget_shown TaskQuickAction-0 || fail "no \"Пометить как выполненное\""
  click_widget TaskQuickAction-0
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "no note dialog"
  sleep 0.3
  slow_type "Готово"
  local confirm
  confirm=$(at @idConfirmBtn)
  [ -n "$confirm" ] || fail "no \"Подтвердить\" to press"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $confirm click --repeat 2 --delay 60 1
  local execute=/x-matrix/rest-api/task-project/execute
  wait_requests "$execute" 1
  wait_log 'lumo\.router: back to /services/tasks/filter'
  # Whatever the second click would have opened has had its time.
  sleep 1.5
  [ "$(request_count "$execute")" = 1 ] || fail "the double click sent $(request_count "$execute") reports"
  local details
  details=$(locations | grep -c '^/services/tasks/detail/' || true)
  [ "$details" = 1 ] || fail "the second click opened another task: $(locations | grep '^/services/tasks/detail/' | tr '\n' ' ')"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_sheet_gone() {
  ! _widget_shown TasksSmartFilter
}
_seen_location_prefix() {
  locations | grep -q "^$1"
}
_many_tasks() {
  [ "$(widgets TaskListItemTap | wc -l)" -ge 2 ]
}

e2e_main flow "$@"
