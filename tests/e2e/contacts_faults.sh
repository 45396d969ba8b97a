#!/usr/bin/env bash
# The contacts section over a directory that misbehaves: the favourites' first load fails with a
# 500, which the section shows once as the failure dialog; a page that repeats employees already
# listed ends the paging after it, with no request after it.
source "$(dirname "$0")/lib.sh"

SEARCH_PATH=/lumo-user-auth/api/v1/mobile/employee/search

flow() {
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  # The first search after the unlock is the favourites' first page.
  stand_post /_stand/script "{\"method\": \"POST\", \"path\": \"$SEARCH_PATH\", \"status\": 500,
    \"json\": {\"success\": false, \"errors\": [{\"code\": \"500\", \"message\": \"Сбой справочника\"}]}}" > /dev/null ||
    fail "the stand took no script"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  # The start-up asked for the favourites (failed) and the directory's first page.
  wait_until "$E2E_TIMEOUT" _searches_at_least 2 || fail "the start-up loaded no directory: $(bodies | tr '\n' ' ')"
  # The next page repeats the employees of the first.
  local repeated
  repeated=$(jq -n -c '[range(0; 8) | {userPrincipalName: ("user0" + (. + 1 | tostring) + "@go.lumo.test"), lastName: "Повтор"}]')
  stand_post /_stand/script "{\"method\": \"POST\", \"path\": \"$SEARCH_PATH\", \"json\": {\"success\": true,
    \"errors\": [], \"page\": 1, \"total\": 60, \"limit\": 10, \"data\": $repeated}}" > /dev/null ||
    fail "the stand took no script"

  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuContactsBtn || fail "the rail shows no contacts button"
  click_widget @idMainMenuContactsBtn
  wait_location /contacts/all
  wait_until "$E2E_TIMEOUT" _widget_shown @idModalBtn || fail "the favourites' failure showed no dialog"
  [ -n "$(at @idModalBtn "Хорошо")" ] || fail "the dialog has no \"Хорошо\": $(widgets @idModalBtn)"
  click_widget @idModalBtn
  wait_until "$E2E_TIMEOUT" _no_dialog || fail "the dialog stayed"

  # The list asks for its second page once, gets the repeats, and asks for nothing more.
  wait_until "$E2E_TIMEOUT" _pages_at_least 1 || fail "the list never asked for its next page: $(bodies | tr '\n' ' ')"
  sleep 3
  [ "$(pages | grep -c .)" -eq 1 ] || fail "the paging went on after a page of repeats: $(pages | tr '\n' ' ')"

  # The favourites tab shows its empty state, and the failure is not shown again.
  click_widget tab1
  wait_location /contacts/favorites
  wait_until "$E2E_TIMEOUT" _widget_shown ContactsEmpty || fail "the favourites show no empty state"
  sleep 1
  _no_dialog || fail "the failure was shown a second time"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: .*(terminate|abort)' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# bodies: the program's employee searches, one JSON body a line.
bodies() {
  stand_get "/_stand/requests?path=$SEARCH_PATH" | jq -c '.[] | .body | fromjson'
}
_searches_at_least() {
  [ "$(bodies | grep -c .)" -ge "$1" ]
}
# pages: the pages after the first of the directory's list without a search text.
pages() {
  bodies | jq -c 'select(.isFavourite != true and (.query // "") == "" and .pageInfo.page > 0) | .pageInfo.page'
}
_pages_at_least() {
  [ "$(pages | grep -c .)" -ge "$1" ]
}
_no_dialog() {
  [ -z "$(at @idModalBtn)" ]
}

e2e_main flow "$@"
