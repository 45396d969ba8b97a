#!/usr/bin/env bash
# Over the showcase world, the people picker of a new group: two employees found by name and
# ticked, "Далее", the group named "Проект", "Готово": the stand records one private createRoom
# that invites both with inviting at 50, and the program opens the new room.
source "$(dirname "$0")/lib.sh"

ANNA="@anna.sokolova_go.lumo.test:lumo.test"
MARIA="@maria.volkova_corvane.test:lumo.test"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  start_signed_in

  route_command "go /messenger/create-group-contact-selection"
  wait_until "$E2E_TIMEOUT" _widget_shown '@idSearchFIO' || fail "the picker showed no search field"
  click_widget '@idSearchFIO'
  pick "Соколова" "Соколова Анна" 1
  pick "Волкова" "Волкова Мария" 2
  wait_until "$E2E_TIMEOUT" _widget_shown '@idNextBtn' || fail "ticking two showed no \"Далее\""
  click_widget '@idNextBtn'
  wait_until "$E2E_TIMEOUT" _widget_shown '@idGroupName' || fail "\"Далее\" opened no group form"
  click_widget '@idGroupName'
  type_checked '@idGroupName' "Проект"
  click_widget '@idGroupDone'

  wait_requests /_matrix/client/v3/createRoom 1 || fail "the stand saw no createRoom"
  local body
  body=$(stand_get "/_stand/requests?path=/_matrix/client/v3/createRoom" | jq -c '.[0].body | fromjson')
  echo "e2e: createRoom $body"
  jq -e --arg a "$ANNA" --arg m "$MARIA" \
    '.preset == "private_chat" and .name == "Проект" and (.invite | sort) == ([$a, $m] | sort)
     and .power_level_content_override == {"invite": 50}' <<< "$body" > /dev/null ||
    fail "createRoom was not a private group of both with inviting at 50: $body"
  local room
  room=$(room_id "Проект")
  [ -n "$room" ] || fail "the stand holds no room \"Проект\""
  wait_until "$E2E_TIMEOUT" _room_location "$room" ||
    fail "the new room was not opened: $(locations | tail -n 3 | tr '\n' ' ')"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# pick TERM NAME COUNT: the directory searched for the term, the person ticked, COUNT ticked then.
pick() {
  # Under load the X server now and then drops a Cyrillic keystroke (each takes a keymap change
  # of its own): a search that lists nobody is typed again, a search that never does fails.
  local try
  for try in 1 2 3; do
    slow_type "$1"
    key Return
    wait_until 15 _row_shown "$2" && break
    echo "e2e: the search for $1 listed no $2 on try $try: typed again"
  done
  _row_shown "$2" || fail "the search for $1 listed no $2: $(rows)"
  local row
  row=$(rows | awk -F'\t' -v n="$2" '!found && $3 == n { print; found = 1 }')
  xdotool mousemove --sync "$(cut -f1 <<< "$row")" "$(cut -f2 <<< "$row")" click 1
  wait_until "$E2E_TIMEOUT" _ticked "$3" || fail "clicking $2 did not make $3 ticked"
  click_widget '@idSearchFIO'
}
# type_checked ID TEXT: the focused field of that id made to read TEXT, typed again while a dropped
# keystroke left it reading something else.
type_checked() {
  local try
  for try in 1 2 3; do
    slow_type "$2"
    wait_until 5 _field_reads "$1" "$2" && return 0
    echo "e2e: $1 reads \"$(field_text "$1")\" after typing \"$2\" on try $try: typed again"
  done
  fail "$1 never read \"$2\": \"$(field_text "$1")\""
}
field_text() {
  widgets | awk -v id="$1" '!found && $1 == id { print substr($0, index($0, "text=") + 5); found = 1 }'
}
_field_reads() {
  [ "$(field_text "$1")" = "$2" ]
}
# The title counts the ticked people.
_ticked() {
  widgets | grep -cF "text=Выберите пользователей ($1)" > /dev/null
}

e2e_main flow "$@"
