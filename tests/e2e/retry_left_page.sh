#!/usr/bin/env bash
# The back end goes away while ivan.petrov works, three times in a row: "Опросы" opens the
# no-connection page, Escape leaves it, he leaves the quizzes for the home page, "Задачи" opens the
# no-connection page again, the stand comes back and "Обновить" runs the retries. The quizzes page
# he left is gone by then: its retry never runs and the program runs on. Opened again at the end,
# the quizzes list loads once.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  local round port=$STAND_PORT
  for round in 1 2 3; do
    open_services
    stand_stop
    open_tile "Опросы"
    wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "round $round: the quizzes opened no no-connection page"
    sleep 0.5
    key Escape
    wait_until "$E2E_TIMEOUT" _no_connection_gone || fail "round $round: Escape left the no-connection page open"
    open_services
    click_widget @idMainMenuHomeBtn
    wait_location /home
    open_services
    open_tile "Задачи"
    wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "round $round: the tasks opened no no-connection page"
    stand_start "$port"
    sleep 0.5
    click_widget noConnectionButton
    wait_until "$E2E_TIMEOUT" _no_connection_gone || fail "round $round: \"Обновить\" left the no-connection page open"
    wait_requests /x-matrix/rest-api 1
    kill -0 "$MOBILE_PID" 2>/dev/null || fail "round $round: the program ended"
    no_crash_in_log
    click_widget @idMainMenuHomeBtn
    wait_location /home
  done

  # The stand's record starts empty with each start: only this opening asks for the list.
  open_services
  open_tile "Опросы"
  wait_location /services/quiz
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "the quizzes list shows no tile"
  sleep 1
  local lists
  lists=$(request_count /lumo-quiz/api/v1/quiz-item/list)
  [ "$lists" -eq 1 ] || fail "the quizzes list was asked for $lists times: $(requests /lumo-quiz | tr '\n' ' ')"
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_no_connection_gone() {
  ! _widget_shown noConnectionButton
}

e2e_main flow "$@"
