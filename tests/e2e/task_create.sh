#!/usr/bin/env bash
# A new task as a user makes it: the tasks page's create button opens the form, a title, tomorrow
# (one turn of the day wheel) and olga.smirnova as assignee are chosen with the form's own
# controls, the save reaches the stand with her UPN and tomorrow's last minute, the snack bar
# confirms it, and "Назначил я" counts one more. Then the panel's "Новый смарт фильтр" saves a
# filter of important tasks whose row on the tasks page lists the stand's matching tasks.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/tasks"
  wait_location /services/tasks
  wait_until "$E2E_TIMEOUT" _row_reads "Назначил я [0-9]+" || fail "no count of \"Назначил я\": $(_menu)"
  local before
  before=$(_menu | sed -n 's/^Назначил я \([0-9]*\)$/\1/p')

  wait_until "$E2E_TIMEOUT" _widget_shown TasksCreateButton || fail "the tasks page shows no create button"
  click_widget TasksCreateButton
  wait_location /services/tasks/create
  wait_until "$E2E_TIMEOUT" _widget_shown @idTaskTitleField || fail "the form shows no title field"
  # A loaded X server may drop a key of a keymap change: the text is typed again until it reads whole.
  local typed
  for typed in 1 2 3; do
    click_to_focus @idTaskTitleField @idTaskTitleField || continue
    slow_type "Сверить акты"
    wait_until 5 _field_reads @idTaskTitleField "Сверить акты" && break
  done
  _field_reads @idTaskTitleField "Сверить акты" || fail "the title reads $(widgets @idTaskTitleField)"

  click_widget @idDateInput
  wait_until "$E2E_TIMEOUT" _picker_button || fail "the date sheet shows no \"ВЫБРАТЬ\""
  # The wheels start on today: one notch down on the day wheel is tomorrow, turned where the
  # sheet comes to rest.
  local xy tomorrow
  tomorrow=$(date -d tomorrow +%d.%m.%y)
  xy=$(settled_at wheel0)
  [ -n "$xy" ] || fail "the date sheet shows no day wheel"
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 5
  # The wheel turns to its next day in a fifth of a second and tells a driver nothing of its day:
  # this one wait stays a time. Too early a "ВЫБРАТЬ" would show today, which the check below fails.
  sleep 0.8
  xy=$(at ZanthActionButtonSurface "ВЫБРАТЬ")
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
  wait_until "$E2E_TIMEOUT" _date_shown "$tomorrow" || fail "the date field shows no $tomorrow: $(widgets @idDateInput)"

  click_widget @idSelectUser
  wait_until "$E2E_TIMEOUT" _widget_shown ConfirmButtonKey || fail "the assignee sheet did not open"
  wait_until "$E2E_TIMEOUT" _widget_shown UserSelectionSearch || fail "the assignee sheet shows no search"
  # The search runs a second after the last key: the favourites give way to its results. On a
  # loaded machine the sheet may still be settling when the keys come, so the name is typed again
  # over whatever the field took.
  local try
  for try in 1 2 3; do
    click_to_focus UserSelectionSearch UserSelectionSearch || continue
    key ctrl+a
    slow_type "Смирнова"
    wait_until 15 _only_olga && break
    echo "e2e: the search did not narrow the sheet on try $try: typed again"
  done
  _only_olga || fail "the search did not narrow the sheet: $(_people | cut -f3 | tr '\n' ',')"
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
  wait_until "$E2E_TIMEOUT" _gone ConfirmButtonKey || fail "the assignee sheet stayed open"
  wait_until "$E2E_TIMEOUT" _field_reads @idSelectUser "Смирнова Ольга.*" ||
    fail "the assignee field reads $(widgets @idSelectUser)"

  click_widget @idCreateTaskBtn
  local save=/x-matrix/rest-api/task-project/save
  wait_requests "$save" 1
  local body
  body=$(stand_get "/_stand/requests?path=$save" | jq -c '.[0].body | fromjson')
  [ "$(jq -r '.task.responsible.upn' <<<"$body")" = "olga.smirnova@go.lumo.test" ] || fail "the save body was $body"
  [ "$(jq -r '.task.name' <<<"$body")" = "Сверить акты" ] || fail "the save body was $body"
  local end
  end=$(date -d "$(jq -r '.task.executionPlan.end' <<<"$body")" +'%d.%m.%y %H:%M')
  [ "$end" = "$tomorrow 23:59" ] || fail "the deadline sent ends at $end, not tomorrow's last minute"
  wait_until "$E2E_TIMEOUT" _snack_reads "Задача создана. Отслеживать статус можно в разделе Задачи и на главном экране" ||
    fail "no snack bar of the new task: $(widgets @idGreyModalTitle)"
  route_command "go /services/tasks"
  wait_until "$E2E_TIMEOUT" _row_reads "Назначил я $((before + 1))" || fail "\"Назначил я\" did not go up from $before: $(_menu)"

  # The panel: a new smart filter of important tasks.
  click_widget TasksSmartFiltersButton
  wait_until "$E2E_TIMEOUT" _widget_shown TasksSmartFilters__createButton || fail "the panel shows no \"Новый смарт фильтр\""
  # The panel slides up: the row takes the click where it comes to rest.
  wait_until "$E2E_TIMEOUT" _at_rest TasksSmartFilters__createButton || fail "the panel never came to rest"
  click_widget TasksSmartFilters__createButton
  wait_location /services/tasks/smart-filter/create
  wait_until "$E2E_TIMEOUT" _widget_shown TitleField || fail "the smart filter page shows no name field"
  wait_until "$E2E_TIMEOUT" _widget_shown CupertinoSwitchIsImportant || fail "the smart filter page shows no \"Только важные\""
  # The page slides in before its field takes clicks: the click comes where it rests.
  settled_at TitleField__editor > /dev/null
  for typed in 1 2 3; do
    click_to_focus TitleField__editor TitleField__editor || continue
    slow_type "Важные"
    wait_until 5 _field_reads TitleField__editor "Важные" && break
  done
  _field_reads TitleField__editor "Важные" || fail "the filter's name reads $(widgets TitleField__editor)"
  # From the name the keyboard goes on to "Только открытые", then "Только важные", which Space
  # turns on as it is pressed; the save's click comes after it.
  focus_by_key CupertinoSwitchIsImportant Tab 2 || fail "Tab from the name never reached \"Только важные\""
  key space
  click_widget SmartFilterPage__saveButton
  local filterSave=/x-matrix/rest-api/smart-filter/save
  wait_requests "$filterSave" 1
  body=$(stand_get "/_stand/requests?path=$filterSave" | jq -c '.[0].body | fromjson')
  [ "$(jq -r '.name' <<<"$body")" = "Важные" ] || fail "the smart filter save body was $body"
  [ "$(jq -r '.isImportance' <<<"$body")" = "true" ] || fail "the smart filter save body was $body"
  # The page closes onto the panel, which lists the new filter; Escape closes the panel.
  wait_until "$E2E_TIMEOUT" _panel_lists "Важные" || fail "the panel does not list the new filter: $(widgets TasksSmartFilters__row)"
  key Escape
  wait_until "$E2E_TIMEOUT" _gone TasksSmartFilters__createButton || fail "Escape did not close the panel"

  # Its row on the tasks page counts what the stand finds, and opens the list of those tasks.
  local token id expected
  token=$(last_bearer /x-matrix/rest-api/)
  id=$(_stand_filters "$token" | jq -r '.data[] | select(.filter.name == "Важные") | .filter.id' | head -n 1)
  [ -n "$id" ] || fail "the stand keeps no filter \"Важные\": $(_stand_filters "$token")"
  expected=$(_stand_task_names "$token" "$id")
  [ -n "$expected" ] || fail "the stand finds no important task of ivan.petrov"
  wait_until "$E2E_TIMEOUT" _row_reads "Важные $(wc -l <<<"$expected")" || fail "no row \"Важные $(wc -l <<<"$expected")\": $(_menu)"
  xy=$(widgets TaskFilterRow | grep -F "text=Важные " | sed 's/.* at=\([0-9]*\),\([0-9]*\) .*/\1 \2/')
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
  wait_until "$E2E_TIMEOUT" _widget_shown TaskListItemTap || fail "the filter's row opened no list of tasks"
  # A row reads the task's name, then its description.
  local shown first
  shown=$(widgets TaskListItemTap | sed 's/.*text=//')
  first=$(head -n 1 <<<"$expected")
  [[ "$(head -n 1 <<<"$shown")" == "$first"* ]] || fail "the list begins with $(head -n 1 <<<"$shown"), the stand with $first"
  while IFS= read -r row; do
    _names_begin "$row" "$expected" || fail "the list shows \"$row\", which the filter does not find: $expected"
  done <<<"$shown"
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
  widgets @idDateInput | grep -qF "text=$1"
}
# _names_begin ROW NAMES: one of the names begins the row.
_names_begin() {
  local name
  while IFS= read -r name; do
    [[ "$1" == "$name"* ]] && return 0
  done <<<"$2"
  return 1
}
# _at_rest NAME: two listings in a row find the widget at the same place.
_at_rest() {
  local first
  first=$(at "$1")
  [ -n "$first" ] && [ "$first" = "$(at "$1")" ]
}
# _field_reads NAME TEXT: the field of that id or name shows the text.
_field_reads() {
  widgets "$1" | grep -qxE ".*text=$2"
}
_panel_lists() {
  widgets TasksSmartFilters__row | grep -qxE ".*text=$1"
}
# The stand's answers to the program's own calls, with the program's token.
_stand_call() {
  curl -sf --max-time 10 -X POST -H "Authorization: $1" -H 'App-Id: e2e' -H 'System-Id: e2e' \
    -H 'Content-Type: application/json' --data "$3" "$STAND_URL/x-matrix/rest-api$2"
}
_stand_filters() {
  _stand_call "$1" /task-project/filterSearchCount '[]'
}
_stand_task_names() {
  _stand_call "$1" /task-project/getBySmartFilter "{\"data\": \"$2\", \"page\": 0, \"limit\": 100}" |
    jq -r '.data[].name'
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
_gone() {
  [ -z "$(at "$1")" ]
}

e2e_main flow "$@"
