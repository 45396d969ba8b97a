#!/usr/bin/env bash
# ivan.petrov opens "Информация" from the services grid: the page asks the content service for
# the main-page instructions; "Все" lists every instruction and asks for the first page, End from the
# keyboard for the second; a row opens its instruction with its stored picture, and back twice. Back on
# the services grid, "Новому сотруднику" opens the first steps at his stored four of nine; the
# fifth step opens its page and the stand records one save of the count five.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  open_tile "Информация"
  wait_location /services/information
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo.isMainPage == true and .contentInfo.status == ["PUBLISH"]' ||
    fail "the information page asked for no main-page instructions: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _widget_shown InformationPage__allInstructions || fail "the instructions show no \"Все\""
  click_widget InformationPage__allInstructions
  wait_location /services/information/instructions
  wait_until "$E2E_TIMEOUT" _searched '.pageInfo.page == 0 and .pageInfo.size == 10 and .pageInfo.sort[0] == {"direction": "ASC", "field": "status"}' ||
    fail "the instructions page asked for no first page: $(_bodies)"
  # From the keyboard: Tab reaches the list, End brings its last entry up and the next page is asked.
  wait_until "$E2E_TIMEOUT" _at_shown InstructionsPage__listItem "Как пользоваться приложением" ||
    fail "the first page shows no \"Как пользоваться приложением\""
  local i
  FOCUS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
  for i in $(seq 1 15); do
    key Tab
    sleep 0.2
    _focused 'InstructionsPage__list' && break
  done
  _focused 'InstructionsPage__list' || fail "Tab never reached the instructions list"
  key End
  wait_until "$E2E_TIMEOUT" _searched '.pageInfo.page == 1 and .pageInfo.size == 10' ||
    fail "End asked for no second page: $(_bodies)"
  key Home
  wait_until "$E2E_TIMEOUT" _at_shown InstructionsPage__listItem "Как пользоваться приложением" ||
    fail "Home did not bring the first page back"
  local pictures
  pictures=$(request_count /storage/api/v1/getFile/8103)
  click_at InstructionsPage__listItem "Как пользоваться приложением"
  wait_location /services/instruction/4007
  wait_until "$E2E_TIMEOUT" _more_requests /storage/api/v1/getFile/8103 "$pictures" ||
    fail "the instruction's picture was never fetched from the file storage"
  key alt+Left
  wait_log 'lumo\.router: back to /services/information/instructions$'
  key alt+Left
  wait_log 'lumo\.router: back to /services/information$'

  route_command "go /services"
  wait_location /services
  # The page the services replaced may still be leaving: a tap before it is gone lands on it.
  sleep 1
  open_tile "Новому сотруднику"
  wait_until 5 _at_location /services/information/employee-first-steps || open_tile "Новому сотруднику"
  wait_location /services/information/employee-first-steps
  wait_until "$E2E_TIMEOUT" _progress "Выполненно 4 из 9 шагов" ||
    fail "the first steps do not read 4 of 9: $(widgets EmployeePage__progress)"
  # Each step title reads with its words whole and clear of its neighbours, at this window's width and
  # at the narrowest the shell allows; the titles below the fold are laid out all the same.
  _titles_whole || fail "a step title is broken or overlaps: $(widgets EmployeePage__stepTitle)"
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '$1 == "WIDTH" || $1 == "HEIGHT" { printf "%s ", $2 }')
  # shellcheck disable=SC2086
  xdotool windowsize "$WINDOW" 720 600
  wait_until "$E2E_TIMEOUT" window_width_is 720 || fail "the window never narrowed to 720"
  wait_until "$E2E_TIMEOUT" _titles_whole ||
    fail "at 720 wide a step title is broken or overlaps: $(widgets EmployeePage__stepTitle)"
  # shellcheck disable=SC2086
  xdotool windowsize "$WINDOW" $geometry
  wait_until "$E2E_TIMEOUT" window_width_is "${geometry%% *}" || fail "the window never took its width back"

  # The fifth step lies below the fold: the wheel brings it up.
  local page step i
  page=$(at EmployeePage__scroll)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $page
  for i in $(seq 1 30); do
    step=$(at EmployeeStep-4)
    [ -n "$step" ] && [ "${step#* }" -le 560 ] && break
    xdotool click 5
    sleep 0.1
  done
  click_widget EmployeeStep-4
  wait_location /services/information/employee-step-detail
  wait_until "$E2E_TIMEOUT" _saved 5 || fail "the stand recorded no save of the count 5: $(_saves)"
  local saves
  saves=$(stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -r '[.[] | select(.method == "PATCH")] | length')
  [ "$saves" = 1 ] || fail "the count was saved $saves times: $(_saves)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _titles_whole: all nine step titles listed, each line of each made of the title's own words, each
# line inside its box (20 px a line), and no two titles' boxes meeting.
_titles_whole() {
  widgets EmployeePage__stepTitle | awk '
    { text = substr($0, index($0, "text=") + 5); lines = ""; box = ""
      for (i = 2; i <= NF; i++) { if ($i ~ /^lines=/) lines = substr($i, 7); if ($i ~ /^box=/) box = substr($i, 5) }
      if (lines == "" || box == "") { bad = 1; next }
      n = split(text, words, " "); delete own; for (w = 1; w <= n; w++) own[words[w]] = 1
      k = split(lines, parts, /[|_]/); for (p = 1; p <= k; p++) if (parts[p] != "" && !(parts[p] in own)) bad = 1
      split(box, b, ","); shown = 0; m = split(lines, rows, "|"); for (r = 1; r <= m; r++) if (rows[r] != "") shown++
      if (b[4] < shown * 20) bad = 1
      count++; x[count] = b[1]; y[count] = b[2]; w_[count] = b[3]; h[count] = b[4] }
    END {
      if (count != 9) exit 1
      for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
        if (x[i] < x[j] + w_[j] && x[j] < x[i] + w_[i] && y[i] < y[j] + h[j] && y[j] < y[i] + h[i]) bad = 1
      exit bad }'
}
_more_requests() {
  [ "$(request_count "$1")" -gt "$2" ]
}
_at_location() {
  [ "$(locations | tail -n1)" = "$1" ]
}
_progress() {
  widgets EmployeePage__progress | grep -qF "$1"
}
_bodies() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" | jq -c '[.[] | .body]'
}
_searched() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -e "[.[] | .body | fromjson | select(.contentInfo.type == \"simpleInstruction\") | select($1)] | length > 0" >/dev/null
}
_saves() {
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '[.[] | .body]'
}
_saved() {
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" |
    jq -e "[.[] | .body | fromjson | select(.params.EMPLOYEE_STEPS == \"$1\")] | length > 0" >/dev/null
}

e2e_main flow "$@"
