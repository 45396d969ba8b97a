#!/usr/bin/env bash
# ivan.petrov's quick actions on the detail page and the list's long press: "Вернуть в работу" on
# his finished task brings it back in work on the stand; "Делегировать" on olga.smirnova's task
# for him hands it to her, chosen in the assignee sheet by her surname; a long press on a row of
# "Мои задачи" opens the task's info dialog.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in

  # 1020: his own, done.
  route_command "go /services/tasks/detail/1020"
  wait_until "$E2E_TIMEOUT" _at_shown TaskQuickAction-3 || fail "the done task offers no \"Вернуть в работу\""
  click_settled TaskQuickAction-3
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "no question before the return to work"
  click_widget @idConfirmBtn
  wait_requests /x-matrix/rest-api/task-project/returnToWork/1020 1
  wait_until "$E2E_TIMEOUT" _stand_state 1020 IN_WORK || fail "the stand keeps 1020 $(_stand_task 1020 | jq -c .state)"

  # 1002: olga's, for him, delegable.
  route_command "go /services/tasks/detail/1002"
  wait_until "$E2E_TIMEOUT" _at_shown TaskQuickAction-2 || fail "the task offers no \"Делегировать\""
  click_settled TaskQuickAction-2
  wait_until "$E2E_TIMEOUT" _widget_shown ConfirmButtonKey || fail "the assignee sheet did not open"
  wait_until "$E2E_TIMEOUT" _widget_shown UserSelectionSearch || fail "the assignee sheet shows no search"
  local try xy
  for try in 1 2 3; do
    click_to_focus UserSelectionSearch UserSelectionSearch || continue
    key ctrl+a
    slow_type "Смирнова"
    wait_until 15 _only_olga && break
    echo "e2e: the search did not narrow the sheet on try $try: typed again"
  done
  wait_until "$E2E_TIMEOUT" _olga_shown || fail "the sheet lists no olga.smirnova: $(_people | tr '\n' ',')"
  xy=$(_people | awk -F'\t' 'index($3, "Смирнова Ольга") { print $1, $2; exit }')
  # "Выбрать" once the program has taken the click on her row (the list takes the focus): on a
  # loaded machine the two clicks reached it together now and then, and the sheet closed without
  # her (seen two in six runs on two loaded cores; not seen when the program was stopped while
  # both clicks queued, so the cause is not known).
  mark_focus
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
  wait_until "$E2E_TIMEOUT" _focused UserSelectionResultsList || fail "the click on her row never reached the list"
  click_widget ConfirmButtonKey
  local delegate=/x-matrix/rest-api/task-project/1002/delegate
  wait_requests "$delegate" 1
  [ "$(stand_get "/_stand/requests?path=$delegate" | jq -r '.[0].body')" = "olga.smirnova@go.lumo.test" ] ||
    fail "the delegation named $(stand_get "/_stand/requests?path=$delegate" | jq -r '.[0].body')"
  wait_until "$E2E_TIMEOUT" _stand_responsible 1002 olga.smirnova@go.lumo.test ||
    fail "the stand keeps 1002 for $(_stand_task 1002 | jq -c .responsible)"

  # A long press on a row of "Мои задачи".
  route_command "go /services/tasks/filter?name=all"
  wait_until "$E2E_TIMEOUT" _widget_shown TaskListItemTap || fail "the result page lists no task"
  local opened
  opened=$(grep -c 'lumo\.router: location /services/tasks/detail/' "$MOBILE_LOG" || true)
  xy=$(settled_at TaskListItemTap)
  xdotool mousemove --sync "${xy% *}" "${xy#* }" mousedown 1
  wait_until 5 _widget_shown TaskInfoDialog || true
  xdotool mouseup 1
  wait_until "$E2E_TIMEOUT" _widget_shown TaskInfoDialog || fail "the long press opened no info dialog"
  # A tap would have opened the task by now: the one wait for what must not happen.
  sleep 0.5
  [ "$(grep -c 'lumo\.router: location /services/tasks/detail/' "$MOBILE_LOG" || true)" = "$opened" ] ||
    fail "the long press opened the task as a tap does"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_stand_task() {
  stand_get /_stand/tasks | jq -c --argjson id "$1" '.tasks[] | select(.id == $id)'
}
_stand_state() {
  [ "$(_stand_task "$1" | jq -r .state)" = "$2" ]
}
_stand_responsible() {
  [ "$(_stand_task "$1" | jq -r .responsible.upn)" = "$2" ]
}
# The assignee sheet's rows as "x<TAB>y<TAB>text".
_people() {
  widgets @idRow | awk '$1 == "@idRow" {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) at = substr($i, 4)
      split(at, xy, ","); printf "%d\t%d\t%s\n", xy[1], xy[2], substr($0, index($0, "text=") + 5) }'
}
_only_olga() {
  ! _people | cut -f3 | grep -c "Ли Анна" > /dev/null
}
_olga_shown() {
  _people | cut -f3 | grep -c "Смирнова Ольга" > /dev/null
}

e2e_main flow "$@"
