#!/usr/bin/env bash
# The directory refuses this version of the program while the user searches the contacts: the
# outdated version's notice covers the window alone, the refused search opens no failure dialog
# over it, and neither Escape nor a click brings anything up.
source "$(dirname "$0")/lib.sh"

SEARCH_PATH=/lumo-user-auth/api/v1/mobile/employee/search

flow() {
  stand_start
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuContactsBtn || fail "the rail shows no contacts button"
  click_widget @idMainMenuContactsBtn
  wait_location /contacts/all
  wait_until "$E2E_TIMEOUT" _widget_shown @idSearchFIO || fail "the contacts show no search field"
  local before
  before=$(_searches)
  stand_post /_stand/script "{\"method\": \"POST\", \"path\": \"$SEARCH_PATH\", \"status\": 412, \"times\": 0,
    \"json\": {\"success\": false, \"errors\": []}}" > /dev/null || fail "the stand took no script"
  click_widget @idSearchFIO
  slow_type "Petrov"
  wait_until "$E2E_TIMEOUT" _searched_after "$before" || fail "the search was never sent"
  wait_until "$E2E_TIMEOUT" _widget_shown UpdateAppPageTitle || fail "no outdated version's notice"
  [ -n "$(at UpdateAppPageTitle "Текущая версия приложения устарела")" ] ||
    fail "the notice reads otherwise: $(widgets UpdateAppPageTitle)"
  # The failure of the refused search comes right after the notice: give it its turn, then look.
  sleep 2
  _no_failure_dialog || fail "a failure dialog shows over the notice: $(widgets | grep -E 'Произошла ошибка|@idModalBtn')"
  key Escape
  xdotool mousemove --sync 400 300 click 1
  sleep 1
  _no_failure_dialog || fail "a dialog came up after Escape or a click: $(widgets | grep -E 'Произошла ошибка|@idModalBtn')"
  [ -n "$(at UpdateAppPageTitle)" ] || fail "the notice went"
  no_crash_in_log
}

_searches() {
  stand_get "/_stand/requests?path=$SEARCH_PATH" | jq 'length'
}
_searched_after() {
  [ "$(_searches)" -gt "$1" ]
}
_no_failure_dialog() {
  ! widgets | grep -qE 'text=Произошла ошибка|^@idModalBtn '
}

e2e_main flow "$@"
