#!/usr/bin/env bash
# ivan.petrov scrolls "Все идеи" down while the stand fails the next page: the failure's dialog
# shows, and once "Хорошо" closes it the list's end is the error block with "Повторить" at once,
# with no scroll needed and no request of its own. One press asks for the page again and its ideas
# show in the list.
source "$(dirname "$0")/lib.sh"

IDEAS=/idea-kvarzel/api/v1

flow() {
  stand_start
  start_signed_in
  route_command "go /services/your-ideas"
  wait_location /services/your-ideas
  wait_until "$E2E_TIMEOUT" _widget_shown YourIdeasBottomBar-1 || fail "the ideas show no bottom bar"
  click_widget YourIdeasBottomBar-1
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCard || fail "\"Все идеи\" shows no idea"
  sleep 1
  local asked
  asked=$(request_count "$IDEAS/idea/list")
  stand_put /_stand/ideas/fail '{"count": 1}'
  _wheel_until _dialog_shown || fail "scrolling to the end asked for no page, or its failure showed no dialog (asked $(request_count "$IDEAS/idea/list") times, $asked before)"
  [ "$(request_count "$IDEAS/idea/list")" = $((asked + 1)) ] || fail "the failed page was asked for $(( $(request_count "$IDEAS/idea/list") - asked )) times"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _dialog_gone || fail "\"Хорошо\" left the dialog open"
  wait_until "$E2E_TIMEOUT" _widget_shown retryButton || fail "the list's end shows no \"Повторить\" after the dialog"
  sleep 1
  [ "$(request_count "$IDEAS/idea/list")" = $((asked + 1)) ] || fail "the list asked again by itself"
  local cards
  cards=$(widgets IdeaCard | wc -l)
  click_widget_point retryButton
  wait_until "$E2E_TIMEOUT" _asked $((asked + 2)) || fail "\"Повторить\" asked for no page"
  wait_until "$E2E_TIMEOUT" _not_shown retryButton || fail "the block stays after the page came"
  _wheel_until _more_cards "$cards" || fail "the page's ideas do not show: $(widgets IdeaCard | wc -l) cards, $cards before"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _wheel_until CHECK ARGS...: the wheel down the list until the check holds.
_wheel_until() {
  local list i
  list=$(at YourIdeasList)
  [ -n "$list" ] || fail "no list of ideas"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 80); do
    "$@" && return 0
    xdotool click 5
    sleep 0.1
  done
  wait_until 5 "$@"
}
stand_put() {
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' -d "$2" "$STAND_URL$1" > /dev/null ||
    fail "the stand refused PUT $1"
}
_asked() {
  [ "$(request_count "$IDEAS/idea/list")" -ge "$1" ]
}
_dialog_shown() {
  widgets @idModalBtn | grep -q .
}
_dialog_gone() {
  ! _dialog_shown
}
_not_shown() {
  ! _widget_shown "$1"
}
_more_cards() {
  [ "$(widgets IdeaCard | wc -l)" -gt "$1" ]
}

e2e_main flow "$@"
