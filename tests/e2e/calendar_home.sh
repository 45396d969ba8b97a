#!/usr/bin/env bash
# The home page's calendar section from the calendar's stores: ivan.petrov signs in, sets the PIN
# and opens the home page. The program asks the calendar service once for this month's window
# (seven days before the 1st to seven days after the next month's 1st, at local midnight) and for
# the calendars he may open as an assistant; the section then reads when the events were loaded.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home

  local events=/lumo-calendar/api/v1/event
  wait_requests "$events" 1
  wait_requests /lumo-calendar/api/v1/user/calendars 1
  wait_until "$E2E_TIMEOUT" _updated_today ||
    fail "the calendar section reads \"$(widgets HomeDazezUpdateLine | sed 's/.*text=//' | head -1)\""
  # Whatever else the page loads meanwhile, one window was asked for.
  sleep 2
  [ "$(request_count "$events")" = 1 ] || fail "the home page asked for $(request_count "$events") windows"
  local query since before first
  query=$(stand_get "/_stand/requests?path=$events" | jq -r '.[0].query')
  since=$(_query_item "$query" since)
  before=$(_query_item "$query" before)
  first=$(date +%Y-%m-01)
  [ "$since" = "$(date -u -d "$(date -d "$first -7 days" +%F) 00:00" +%Y-%m-%dT%H:%M:%S.000Z)" ] ||
    fail "the window began at $since"
  [ "$before" = "$(date -u -d "$(date -d "$first +1 month +7 days" +%F) 00:00" +%Y-%m-%dT%H:%M:%S.000Z)" ] ||
    fail "the window ended at $before"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _updated_today: the section's update line reads today and a time.
_updated_today() {
  widgets HomeDazezUpdateLine | grep -qE 'text=Обновлено: Сегодня, [0-9]{1,2}:[0-9]{2}$'
}

# _query_item QUERY NAME: the decoded value of that item.
_query_item() {
  python3 -c 'import sys, urllib.parse; print(urllib.parse.parse_qs(sys.argv[1]).get(sys.argv[2], [""])[0])' "$1" "$2"
}

e2e_main flow "$@"
