#!/usr/bin/env bash
# The contacts section as a user reaches it: the rail's contacts button opens all employees; typing
# a name searches the directory once the typing pauses; the structure leads through the department
# tree to a department's employees, and an employee opens the card's location.
source "$(dirname "$0")/lib.sh"

SEARCH_PATH=/lumo-user-auth/api/v1/mobile/employee/search

flow() {
  stand_start
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuContactsBtn || fail "the rail shows no contacts button"
  click_widget @idMainMenuContactsBtn
  wait_location /contacts/all
  wait_until "$E2E_TIMEOUT" _widget_shown @idFIOContact || fail "the directory shows no employee"
  check_page /contacts/all

  # The search: one request, with the typed name lower-cased, once the typing has paused.
  local before
  before=$(searches_for "иван" | wc -l)
  click_widget @idSearchFIO
  slow_type "Иван"
  wait_until "$E2E_TIMEOUT" _searched "иван" "$((before + 1))" || fail "no search for \"иван\": $(searches_for '' | tr '\n' ' ')"
  sleep 1.5
  [ "$(searches_for "иван" | wc -l)" -eq "$((before + 1))" ] || fail "\"Иван\" was searched more than once"
  [ "$(searches_for "ив" | jq -c 'select(.query == "ив")' | wc -l)" -eq 0 ] || fail "two letters were searched"
  wait_until "$E2E_TIMEOUT" _row_shown "Гусев Иван Андреевич" || fail "the search shows no \"Гусев Иван Андреевич\": $(rows | cut -f3 | tr '\n' '|')"

  # The structure: the top level, a branch, a department with sub-departments, one without.
  click_tab "Структура"
  wait_location /contacts/departments
  click_department "Головной офис"
  click_department "Департамент ИТ"
  wait_until "$E2E_TIMEOUT" _shown_text DepartmentsPage__title "Департамент ИТ" || fail "the level has no title row"
  click_department "Отдел разработки"
  wait_until "$E2E_TIMEOUT" _row_shown "Котова Вера" || fail "the department lists no \"Котова Вера\": $(rows | cut -f3 | tr '\n' '|')"
  local row
  row=$(rows | awk -F'\t' '$3 == "Котова Вера" { print $1, $2; exit }')
  # shellcheck disable=SC2086
  xdotool mousemove --sync $row click 1
  wait_until "$E2E_TIMEOUT" _card_location "user03%40go.lumo.test" ||
    fail "the employee's card never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# searches_for TERM: the bodies of the program's employee searches whose query starts with TERM.
searches_for() {
  stand_get "/_stand/requests?path=$SEARCH_PATH" |
    jq -c --arg t "$1" '.[] | .body | fromjson | select((.query // "") | startswith($t)) | select(.isFavourite != true)'
}
_searched() {
  [ "$(searches_for "$1" | jq -c --arg t "$1" 'select(.query == $t)' | wc -l)" -ge "$2" ]
}

# check_page LOCATION: the route debugger finds the page itself there, no placeholder or error page.
check_page() {
  local checks verdict
  checks=$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)
  route_command check
  wait_until "$E2E_TIMEOUT" _more_checks "$checks" || fail "the page at $1 was never checked"
  verdict=$(grep 'lumo\.debug\.routes: page ' "$MOBILE_LOG" | tail -n1 | sed 's/.*lumo\.debug\.routes: //')
  [[ $verdict == "page $1 ok" ]] || fail "the page at $1: $verdict"
}
_more_checks() {
  [ "$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)" -gt "$1" ]
}

# click_tab TITLE: a click on the contacts tab of that title.
click_tab() {
  local i xy
  for i in 0 1 2; do
    xy=$(at "tab$i" "$1")
    [ -n "$xy" ] && break
  done
  [ -n "$xy" ] || fail "no tab \"$1\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}

# click_department NAME: once the row shows (the level fades in as it loads), a click on it.
click_department() {
  wait_until "$E2E_TIMEOUT" _shown_text DepartmentRow "$1" ||
    fail "no department \"$1\": $(widgets DepartmentRow | sed 's/.*text=//' | tr '\n' '|')"
  sleep 0.5
  local xy
  xy=$(at DepartmentRow "$1")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}
_shown_text() {
  [ -n "$(at "$1" "$2")" ]
}

# _card_location UPN: the router went to the employee card's location under the contacts.
_card_location() {
  locations | grep -E '^/contacts/all/user-detail\?' | grep -qF "upn=$1"
}

e2e_main flow "$@"
