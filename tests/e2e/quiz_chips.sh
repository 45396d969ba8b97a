#!/usr/bin/env bash
# ivan.petrov opens "Опросы": the chips "Все", "Опросы", "Тестирования", "Новые", "Пройденные" stand
# over the list, and again after a quiz opened from the top and left; they slide away as the wheel
# scrolls the list down. He opens a quiz from the scrolled
# list and comes back with Escape to the list as he left it; F5 loads it again from its top, where
# the chips show whole. The wheel at the top, after a rest, refreshes the list once, and the chips
# still show whole.
source "$(dirname "$0")/lib.sh"

LIST=/lumo-quiz/api/v1/quiz-item/list
QUIZ="Информационная безопасность"

flow() {
  stand_start
  start_signed_in
  open_services
  open_tile "Опросы"
  wait_location /services/quiz
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "the list shows no tile"
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2Page__filters || fail "the list shows no chips"
  sleep 0.5
  local whole
  whole=$(at QuizzesV2Page__filters)
  for chip in "Все" "Опросы" "Тестирования" "Новые" "Пройденные"; do
    widgets QuizzesV2Page__filters | grep -qF "$chip" || fail "no chip \"$chip\": $(widgets QuizzesV2Page__filters)"
  done

  # A quiz opened from the list's top, and back: the chips stand whole over the top.
  local first
  first=$(widgets QuizzesV2TileName | awk '{ print substr($0, index($0, "text=") + 5); exit }')
  [ -n "$first" ] || fail "the list's first tile has no name"
  click_at QuizzesV2TileName "$first"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2CoverPageName "$first" || fail "no cover of \"$first\""
  key Escape
  wait_log 'lumo\.router: back to /services/quiz$'
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "back, the list shows no tile"
  _at_the_top_the_chips_show "$whole" "back from a quiz at the top,"

  local list
  list=$(at QuizzesV2Page__items)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  xdotool click --repeat 4 --delay 150 5
  wait_until "$E2E_TIMEOUT" _chips_moved "$whole" || fail "the chips stayed as the list scrolled down"

  # A quiz of the scrolled list, and back.
  local geometry bottom tile
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  bottom=$(( $(sed -n 's/^Y=//p' <<< "$geometry") + $(sed -n 's/^HEIGHT=//p' <<< "$geometry") - 60 ))
  for _ in $(seq 1 20); do
    tile=$(at QuizzesV2TileName "$QUIZ")
    [ -n "$tile" ] && [ "${tile#* }" -lt "$bottom" ] && break
    xdotool click 5
    sleep 0.2
  done
  [ -n "$tile" ] || fail "the list shows no \"$QUIZ\""
  sleep 0.5
  click_at QuizzesV2TileName "$QUIZ"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2CoverPageName "$QUIZ" || fail "no cover of \"$QUIZ\""
  key Escape
  wait_log 'lumo\.router: back to /services/quiz$'
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "back, the list shows no tile"
  # Back on the list as he left it, scrolled; F5 loads it again from its top.
  local before
  before=$(request_count "$LIST")
  key F5
  wait_until "$E2E_TIMEOUT" _list_asked_above "$before" || fail "F5 refreshed nothing"
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "the refreshed list shows no tile"
  _at_the_top_the_chips_show "$whole" "reloaded from its top,"

  # A rest at the top, then one turn: the list loads again.
  before=$(request_count "$LIST")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  sleep 1.2
  xdotool click 4
  wait_until "$E2E_TIMEOUT" _list_asked_above "$before" || fail "a turn at the top after a rest refreshed nothing"
  sleep 1
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "the refreshed list shows no tile"
  _at_the_top_the_chips_show "$whole" "after a wheel refresh"
  [ "$(request_count "$LIST")" = $((before + 1)) ] || fail "one turn asked the list $(( $(request_count "$LIST") - before )) times"
  no_crash_in_log
}

# _at_the_top_the_chips_show WHOLE WHEN: once the list stands at its top (its first tile where it
# stood at the start), the chips stand where they stood whole.
_at_the_top_the_chips_show() {
  local xy
  for _ in $(seq 1 40); do
    xy=$(at QuizzesV2Page__filters)
    [ "$xy" = "$1" ] && return 0
    sleep 0.25
  done
  fail "$2 the chips stand at ${xy:-nowhere}, whole at $1"
}
_chips_moved() {
  [ "$(at QuizzesV2Page__filters)" != "$1" ]
}
_list_asked_above() {
  [ "$(request_count "$LIST")" -gt "$1" ]
}

e2e_main flow "$@"
