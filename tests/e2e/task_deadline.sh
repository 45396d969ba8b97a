#!/usr/bin/env bash
# ivan.petrov moves the deadline of olga.smirnova's task for him ("Проверить доступы новых
# сотрудников", due tomorrow) a day on with the row's own arrow: the stand keeps the save and the
# new end, and the row shows the new date. A step the service refuses is told in a snack bar and
# the row keeps that date. Then he edits his own task without a project ("Записать итоги встречи с
# заказчиком"): the save names no project and the stand keeps the task out of every project.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/tasks/detail/1003"
  wait_until "$E2E_TIMEOUT" _widget_shown DeadlineStepForward || fail "the task shows no \"Изменить срок\""
  local day after
  day=$(date -d tomorrow +%-d)
  after=$(date -d '+2 day' +%-d)
  wait_until "$E2E_TIMEOUT" _date_reads "$day" || fail "the row does not show tomorrow: $(widgets DeadlineDate)"
  # The page slides in before its arrow takes clicks.
  sleep 1
  click_widget DeadlineStepForward
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "no question before the step"
  click_widget @idConfirmBtn
  local save=/x-matrix/rest-api/task-project/save
  wait_requests "$save" 1
  local sent kept
  sent=$(stand_get "/_stand/requests?path=$save" | jq -r '.[0].body | fromjson | .task.executionPlan.end')
  [ "$(date -d "$sent" +'%d.%m.%y %H:%M')" = "$(date -d '+2 day' +'%d.%m.%y') 23:59" ] ||
    fail "the step sent the end $sent"
  kept=$(stand_get /_stand/tasks | jq -r '.tasks[] | select(.id == 1003) | .executionPlan.end')
  [ "$(date -d "$kept" +%s)" = "$(date -d "$sent" +%s)" ] || fail "the stand keeps the end $kept, not $sent"
  wait_until "$E2E_TIMEOUT" _date_reads "$after" || fail "the row does not show the new date: $(widgets DeadlineDate)"

  # Refused: the snack bar says so, the row and the stand keep the date.
  stand_post /_stand/script '{"method": "POST", "path": "/x-matrix/rest-api/task-project/save",
    "json": {"success": false, "errors": [{"code": "TSK-E0403", "message": "Недостаточно прав"}]}}' > /dev/null
  sleep 1
  click_widget DeadlineStepForward
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "no question before the second step"
  click_widget @idConfirmBtn
  wait_requests "$save" 2
  wait_until "$E2E_TIMEOUT" _snack_reads "Недостаточно прав для этого действия с задачей." ||
    fail "no snack bar of the refusal: $(widgets @idGreyModalTitle)"
  _date_reads "$after" || fail "the refused step changed the row: $(widgets DeadlineDate)"
  [ "$(stand_get /_stand/tasks | jq -r '.tasks[] | select(.id == 1003) | .executionPlan.end')" = "$kept" ] ||
    fail "the refused step changed the stand's task"

  # 1017 lies in no project, and stays so through an edit of its title.
  route_command "go /services/tasks/detail/1017"
  wait_until "$E2E_TIMEOUT" _widget_shown TaskQuickAction-1 || fail "the task shows no \"Редактировать\""
  sleep 1
  click_widget TaskQuickAction-1
  wait_until "$E2E_TIMEOUT" _widget_shown @idTaskTitleField || fail "\"Редактировать\" opened no form"
  sleep 1
  local typed
  for typed in 1 2 3; do
    click_widget @idTaskTitleField
    sleep 0.3
    slow_type "Итоги встречи"
    wait_until 5 _field_reads @idTaskTitleField "Итоги встречи" && break
  done
  _field_reads @idTaskTitleField "Итоги встречи" || fail "the title reads $(widgets @idTaskTitleField)"
  click_widget @idCreateTaskBtn
  wait_requests "$save" 3
  local body
  body=$(stand_get "/_stand/requests?path=$save" | jq -c '.[2].body | fromjson')
  [ "$(jq -r '.task.id' <<<"$body")" = 1017 ] || fail "the save body was $body"
  [ "$(jq -r 'has("project")' <<<"$body")" = false ] || fail "the save of a task without a project names one: $body"
  wait_until "$E2E_TIMEOUT" _kept_without_project || fail "the stand filed 1017: $(stand_get /_stand/tasks | jq -c '.tasks[] | select(.id == 1017)')"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _date_reads DAY: the deadline row shows that day of the month.
_date_reads() {
  widgets DeadlineDate | grep -qE "text=$1 "
}
_snack_reads() {
  widgets @idGreyModalTitle | grep -qF "text=$1"
}
# _field_reads NAME TEXT: the field of that id or name shows the text.
_field_reads() {
  widgets "$1" | grep -qxE ".*text=$2"
}
_kept_without_project() {
  stand_get /_stand/tasks | jq -e '.tasks[] | select(.id == 1017) | select(.name == "Итоги встречи") | has("project") | not' > /dev/null
}

e2e_main flow "$@"
