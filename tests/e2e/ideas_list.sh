#!/usr/bin/env bash
# ivan.petrov opens "Светлица" from the services grid: the ideas workspace shows its main page with
# "Создать идею", "Все идеи" lists the stand's ideas, "7" typed into the search asks for it, and
# "Мои идеи" lists his own ideas, his draft among them. The stand saw the search term, then the
# user's own list sorted by status, and one request for the success stories.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Светлица\": $(widgets @idServicesCard | sed 's/.*text=//' | tr '\n' '|')"
  # The tile lies below the fold: the wheel over the sections brings it up.
  wheel_to_tile _tile
  wait_location /services/your-ideas
  wait_until "$E2E_TIMEOUT" _create_shown || fail "the main page shows no \"Создать идею\""

  click_widget YourIdeasBottomBar-1
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCard || fail "\"Все идеи\" shows no idea card"

  # The search field: "7" is an idea's number, so it searches after a second of quiet.
  click_widget YourIdeasSearch
  xdotool type --delay 150 "7"
  wait_until "$E2E_TIMEOUT" _asked '.filter.searchTerm == "7"' || fail "the search asked for no \"7\": $(_bodies)"
  wait_until "$E2E_TIMEOUT" _card_shown "Шкафчики" || fail "the search shows no idea №7: $(widgets IdeaCard | tr '\n' '|')"

  click_widget YourIdeasTab-1
  wait_until "$E2E_TIMEOUT" _asked '.filter.ideasType == "MY" and .pagination.sort == [{"direction": "ASC", "field": "status"}]' ||
    fail "\"Мои идеи\" asked for no list of his own sorted by status: $(_bodies)"
  # The term stays with the tab: clearing the field lists all of his ideas, the draft among them.
  click_widget YourIdeasSearch
  key ctrl+a
  key BackSpace
  wait_until "$E2E_TIMEOUT" _card_shown "Черновик" || fail "\"Мои идеи\" shows no draft: $(widgets IdeaCard | tr '\n' '|')"

  local stories
  stories=$(stand_get "/_stand/requests?path=/idea-kvarzel/api/v1/idea/successIdeas" | jq -r 'length')
  [ "$stories" = 1 ] || fail "the success stories were asked for $stories times"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tile() {
  local tile
  tile=$(at @idBusinessIdeaCard)
  [ -n "$tile" ] || tile=$(at @idServicesCard "Светлица")
  echo "$tile"
}
_tile_shown() {
  [ -n "$(_tile)" ]
}
_create_shown() {
  widgets YourIdeasMainPage__createIdeaOrVote | grep -qF "text=Создать идею"
}
_card_shown() {
  widgets IdeaCard | grep -qF "$1"
}
_bodies() {
  stand_get "/_stand/requests?path=/idea-kvarzel/api/v1/idea/list" | jq -c '[.[] | .body]'
}
_asked() {
  stand_get "/_stand/requests?path=/idea-kvarzel/api/v1/idea/list" |
    jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}

e2e_main flow "$@"
