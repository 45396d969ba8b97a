#!/usr/bin/env bash
# The task screens as a user meets them: the services grid's "Задачи" opens the tasks page with
# the stand's counts, "Истекает срок" lists today's task, its detail completes it with a typed
# note, the stand keeps that report, and back on the tasks page the count is one lower.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _widget_shown ServicesPageSections || fail "the services page shows no list"
  wheel_to_tile at @idServicesCard "Задачи"
  wait_location /services/tasks

  wait_until "$E2E_TIMEOUT" _row_reads "Мои задачи [0-9]+" || fail "no count of \"Мои задачи\": $(_menu)"
  wait_until "$E2E_TIMEOUT" _row_reads "Истекает срок [0-9]+" || fail "no count of \"Истекает срок\": $(_menu)"
  local before
  before=$(_menu | sed -n 's/^Истекает срок \([0-9]*\)$/\1/p')
  _menu | grep -qx "Назначил я.*" || fail "no \"Назначил я\": $(_menu)"
  _menu | grep -qx "Завершенные.*" || fail "no \"Завершенные\": $(_menu)"
  local row
  row=$(widgets TaskFilterRow | grep -F "text=Истекает срок" | sed 's/.* at=\([0-9]*\),\([0-9]*\) .*/\1 \2/')
  [ -n "$row" ] || fail "no row \"Истекает срок\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $row click 1
  wait_until "$E2E_TIMEOUT" _seen_location_prefix /services/tasks/filter || fail "the row opened no result page"
  wait_until "$E2E_TIMEOUT" _widget_shown TaskListItemTap || fail "the result page lists no task"
  click_widget TaskListItemTap
  wait_until "$E2E_TIMEOUT" _seen_location_prefix /services/tasks/detail/ || fail "the task opened no detail page"
  wait_until "$E2E_TIMEOUT" _widget_shown TaskQuickAction-0 || fail "no \"Пометить как выполненное\""
  click_widget TaskQuickAction-0
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "no note dialog"
  sleep 0.3
  slow_type "Готово"
  click_widget @idConfirmBtn
  local execute=/x-matrix/rest-api/task-project/execute
  wait_requests "$execute" 1
  local body
  body=$(stand_get "/_stand/requests?path=$execute" | jq -c '.[0].body | fromjson')
  [ "$(jq -r '.decision.report' <<<"$body")" = "Готово" ] || fail "the execute body was $body"
  # The detail page closes; back from the result page, the tasks page counts afresh.
  wait_log 'lumo\.router: back to /services/tasks/filter'
  # The detail page slides away before the result page's back button takes clicks.
  sleep 1
  click_widget @idBackBtn
  # A pop logs no location: the tasks page's rows show again.
  wait_until "$E2E_TIMEOUT" _widget_shown TaskFilterRow || fail "back did not lead to the tasks page"
  local expected="Истекает срок"
  [ "$((before - 1))" -gt 0 ] && expected="Истекает срок $((before - 1))"
  wait_until "$E2E_TIMEOUT" _row_reads "$expected" || fail "the count did not go down from $before: $(_menu)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# The tasks page's menu rows as they read, one a line.
_menu() {
  widgets TaskFilterRow | sed 's/.*text=//'
}
_row_reads() {
  _menu | grep -qxE "$1"
}
_seen_location_prefix() {
  locations | grep -q "^$1"
}

e2e_main flow "$@"
