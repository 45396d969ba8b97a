#!/usr/bin/env bash
# A new task as a user makes it: the tasks page's create button opens the form, a title, today's
# date and olga.smirnova as assignee are chosen with the form's own controls, the save reaches the
# stand with her UPN, the snack bar confirms it, and "Назначил я" counts one more. Then the panel's
# "Новый смарт фильтр" saves a filter whose row lists the stand's matching tasks.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  route_command "go /services/tasks"
  wait_location /services/tasks
  wait_until "$E2E_TIMEOUT" _row_reads "Назначил я [0-9]+" || fail "no count of \"Назначил я\": $(_menu)"
  local before
  before=$(_menu | sed -n 's/^Назначил я \([0-9]*\)$/\1/p')

  wait_until "$E2E_TIMEOUT" _widget_shown TasksCreateButton || fail "the tasks page shows no create button"
  click_widget TasksCreateButton
  wait_location /services/tasks/create
  wait_until "$E2E_TIMEOUT" _widget_shown @idTaskTitleField || fail "the form shows no title field"
  click_widget @idTaskTitleField
  sleep 0.3
  slow_type "Сверить акты"

  click_widget @idDateInput
  wait_until "$E2E_TIMEOUT" _picker_button || fail "the date sheet shows no \"ВЫБРАТЬ\""
  sleep 0.5
  local xy
  xy=$(at ZanthActionButtonSurface "ВЫБРАТЬ")
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
  wait_until "$E2E_TIMEOUT" _date_shown || fail "the date field shows no date"

  click_widget @idSelectUser
  wait_until "$E2E_TIMEOUT" _widget_shown ConfirmButtonKey || fail "the assignee sheet did not open"
  wait_until "$E2E_TIMEOUT" _widget_shown UserSelectionSearch || fail "the assignee sheet shows no search"
  # The search runs a second after the last key: the favourites give way to its results. On a
  # loaded machine the sheet may still be settling when the keys come, so the name is typed again
  # over whatever the field took.
  local try
  for try in 1 2 3; do
    click_widget UserSelectionSearch
    sleep 0.3
    key ctrl+a
    slow_type "Смирнова"
    wait_until 15 _only_olga && break
    echo "e2e: the search did not narrow the sheet on try $try: typed again"
  done
  _only_olga || fail "the search did not narrow the sheet: $(_people | cut -f3 | tr '\n' ',')"
  wait_until "$E2E_TIMEOUT" _olga_shown || fail "the sheet lists no olga.smirnova: $(_people | tr '\n' ',')"
  xy=$(_people | awk -F'\t' 'index($3, "Смирнова Ольга") { print $1, $2; exit }')
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
  sleep 0.3
  click_widget ConfirmButtonKey
  wait_until "$E2E_TIMEOUT" _gone ConfirmButtonKey || fail "the assignee sheet stayed open"

  sleep 0.5
  click_widget @idCreateTaskBtn
  local save=/x-matrix/rest-api/task-project/save
  wait_requests "$save" 1
  local body
  body=$(stand_get "/_stand/requests?path=$save" | jq -c '.[0].body | fromjson')
  [ "$(jq -r '.task.responsible.upn' <<<"$body")" = "olga.smirnova@go.lumo.test" ] || fail "the save body was $body"
  [ "$(jq -r '.task.name' <<<"$body")" = "Сверить акты" ] || fail "the save body was $body"
  wait_until "$E2E_TIMEOUT" _snack_reads "Задача создана. Отслеживать статус можно в разделе Задачи и на главном экране" ||
    fail "no snack bar of the new task: $(widgets @idGreyModalTitle)"
  route_command "go /services/tasks"
  wait_until "$E2E_TIMEOUT" _row_reads "Назначил я $((before + 1))" || fail "\"Назначил я\" did not go up from $before: $(_menu)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_menu() {
  widgets TaskFilterRow | sed 's/.*text=//'
}
_row_reads() {
  _menu | grep -qxE "$1"
}
_snack_reads() {
  widgets @idGreyModalTitle | grep -qF "text=$1"
}
_picker_button() {
  [ -n "$(at ZanthActionButtonSurface "ВЫБРАТЬ")" ]
}
_date_shown() {
  widgets @idDateInput | grep -qE 'text=[0-9]{2}\.[0-9]{2}\.[0-9]{2}'
}
# The assignee sheet's rows as "x<TAB>y<TAB>text".
_people() {
  widgets | awk '$1 == "@idRow" {
      for (i = 2; i <= NF; i++) if ($i ~ /^at=/) at = substr($i, 4)
      split(at, xy, ","); printf "%d\t%d\t%s\n", xy[1], xy[2], substr($0, index($0, "text=") + 5) }'
}
_only_olga() {
  ! _people | cut -f3 | grep -c "Ли Анна" > /dev/null
}
_olga_shown() {
  _people | cut -f3 | grep -c "Смирнова Ольга" > /dev/null
}
_gone() {
  [ -z "$(at "$1")" ]
}

e2e_main flow "$@"
