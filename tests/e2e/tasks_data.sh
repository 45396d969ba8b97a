#!/usr/bin/env bash
# The home page's tasks in work as the program asks for them: after the sign-in and the PIN, the
# home page searches the task service once for the user's own tasks in work, with the service's
# headers from the remote configuration.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home
  local search=/x-matrix/rest-api/task/page-search
  wait_requests "$search" 1
  # Whatever else the page loads meanwhile, no second search follows.
  sleep 2
  [ "$(request_count "$search")" = 1 ] || fail "the home page searched the tasks $(request_count "$search") times"
  local recorded body expected
  recorded=$(stand_get "/_stand/requests?path=$search" | jq -c '.[0]')
  body=$(jq -c '.body | fromjson' <<<"$recorded")
  expected='{"data":{"states":["IN_WORK"],"responsible":[{"upn":"ivan.petrov@go.lumo.test"}],"type":"PROJECT_TASK","authors":[{"upn":"ivan.petrov@go.lumo.test"}],"searchUserCondition":"OR"},"page":0,"limit":3}'
  [ "$body" = "$expected" ] || fail "the search sent $body"
  [ "$(_header "$recorded" app-id)" = lumo-tasks ] || fail "App-Id: \"$(_header "$recorded" app-id)\""
  [ -n "$(_header "$recorded" system-id)" ] || fail "no System-Id"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _header RECORD NAME: the value of the recorded request's header of that name.
_header() {
  jq -r --arg n "$2" '[.headers[] | select((.name | ascii_downcase) == $n) | .value] | first // empty' <<<"$1"
}

e2e_main flow "$@"
