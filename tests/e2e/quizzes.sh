#!/usr/bin/env bash
# ivan.petrov opens "Опросы" from the services grid: the list of his surveys and tests. The branching
# survey opens at its cover; "Начать прохождение опроса" starts it, branch A goes on by "Далее" to
# "Завершить опрос" and the thank-you dialog. The four-question test, three answers right, reads
# "Вы ответили 3/4", and "Результаты" opens its results. The stand recorded two saves, both
# completed, the survey's with only branch A's choices. From the campaigns list, wheeled to its
# campaign's tile, the points programme's quiz task opens its
# test past the cover, and the finished test leads to the campaign's page.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  open_tile "Опросы"
  wait_location /services/quiz
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2TileName || fail "the list shows no tile"

  wheel_list_to "Корпоративные мероприятия 2026"
  open_quiz "Корпоративные мероприятия 2026"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2CoverPageButton "Начать прохождение опроса" || fail "the cover offers no start"
  click_at QuizV2CoverPageButton
  wait_location /services/quiz/quiz-item-detail/101
  answer QuizV2AnswerSurface "Меньше года"
  answer QuizV2AnswerSurface "Да"
  answer QuizV2AnswerSurface "Спартакиада"
  answer QuizV2Answer__option_3 ""
  answer QuizV2Answer__option_3 ""
  pick QuizV2AnswerSurface "В выходной"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2Page__bottomAction "Завершить опрос" || fail "the last question offers no finish"
  press_bottom
  wait_until "$E2E_TIMEOUT" _dialog_says "Ваш голос очень важен для нас!" || fail "no thank-you dialog"
  key Escape
  wait_log 'lumo\.router: back to /services/quiz$'

  wheel_list_to "Информационная безопасность"
  open_quiz "Информационная безопасность"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2CoverPageButton "Начать прохождение тестирования" || fail "the test's cover offers no start"
  click_at QuizV2CoverPageButton
  wait_location /services/quiz/quiz-item-detail/102
  answer QuizV2AnswerSurface "Нет, никогда"
  answer QuizV2AnswerSurface "Открыть вложение"
  pick QuizV2AnswerSurface "Длинная фраза из случайных слов"
  answer QuizV2AnswerSurface "Случайный набор из 16 символов"
  pick QuizV2AnswerSurface "Да"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2Page__bottomAction "Завершить тест" || fail "the test offers no finish"
  press_bottom
  wait_until "$E2E_TIMEOUT" _dialog_says "Вы ответили 3/4" || fail "no passed dialog"
  wait_until "$E2E_TIMEOUT" _text_shown "Результаты" || fail "the dialog offers no results"
  click_text "Результаты"
  wait_until "$E2E_TIMEOUT" _results_reached || fail "the results never opened: $(locations | tail -n 3)"

  local saves
  saves=$(stand_get /_stand/quiz/ivan.petrov | jq -c '.saves')
  [ "$(jq 'length' <<< "$saves")" = 2 ] || fail "the stand recorded saves $saves"
  jq -e 'all(.[]; .completed == "true")' <<< "$saves" >/dev/null || fail "a save was not completed: $saves"
  jq -e '.[0].answerItems | map(select(.answerOptions | length > 0) | .questionId) == [1101, 1102, 1103, 1104, 1105, 1107]' \
    <<< "$saves" >/dev/null || fail "the survey sent other choices than branch A's: $saves"

  # The points programme's quiz task opens its test by the link, past the cover; finished, the
  # campaign's page opens in place of the quiz.
  # Its campaign is reached as a user reaches it: the module's campaigns list turned by the wheel
  # to the campaign's tile (it lies below the window), and a click on it.
  route_command "go /services/motivation"
  wait_location /services/motivation
  open_motivation_tile "Знания — сила"
  wait_location /services/motivation/campaign/8
  open_motivation_tile "Что вы знаете о вкладах"
  wait_location /services/motivation/task/801
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationTaskAction || fail "the quiz task offers no action"
  click_widget MotivationTaskAction
  wait_log 'lumo\.router: location /services/quiz/quiz-routing\?.*uuid=11111111-2222-4333-8444-555555555511'
  pick QuizV2AnswerSurface "Да"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2Page__bottomAction "Завершить тест" || fail "the task's test offers no finish"
  press_bottom
  wait_until "$E2E_TIMEOUT" _dialog_says "Вы ответили 1/1" || fail "no passed dialog of the task's test"
  key Escape
  wait_location /services/motivation/campaign/8
  saves=$(stand_get /_stand/quiz/ivan.petrov | jq -c '.saves')
  jq -e '.[2].id == 111 and .[2].completed == "true"' <<< "$saves" >/dev/null || fail "the task's test was not saved: $saves"

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

open_quiz() {
  click_at QuizzesV2TileName "$1"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2CoverPageName "$1" || fail "no cover of \"$1\""
}
# pick ID TEXT: the answer chosen; answer ID TEXT: chosen, then "Далее".
pick() {
  wait_until "$E2E_TIMEOUT" _at_shown "$1" "$2" || fail "no answer $1 \"$2\": $(widgets | grep -E 'QuizV2Answer|QuizV2PageQuestionText' | head -n 12)"
  click_at "$1" "$2"
  sleep 0.3
}
answer() {
  pick "$1" "$2"
  wait_until "$E2E_TIMEOUT" _at_shown QuizV2Page__bottomAction "Далее" || fail "no \"Далее\""
  press_bottom
  sleep 0.5
}
press_bottom() {
  click_at QuizV2Page__bottomAction
}
# wheel_list_to NAME: the list turned by the wheel until the tile of that name stands in the window.
wheel_list_to() {
  local list geometry top height xy y
  wait_until "$E2E_TIMEOUT" _widget_shown QuizzesV2Page__items || fail "no list"
  list=$(at QuizzesV2Page__items)
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for _ in $(seq 1 30); do
    xy=$(at QuizzesV2TileName "$1")
    y=${xy#* }
    if [ -n "$xy" ] && [ "$y" -gt $((top + 120)) ] && [ "$y" -lt $((top + height - 60)) ]; then
      return 0
    fi
    xdotool click 5
    sleep 0.2
  done
  fail "the list never showed \"$1\""
}
_dialog_says() {
  widgets | grep -F -- "$1" >/dev/null
}
_text_shown() {
  widgets | grep -E "text=$1\$" >/dev/null
}
click_text() {
  local xy
  xy=$(widgets | awk -v want="text=$1" 'index($0, want) && substr($0, length($0) - length(want) + 1) == want {
    for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; exit } }')
  [ -n "$xy" ] || fail "nothing reads \"$1\""
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}
# _motivation_xy TEXT: "x y" of the points programme's list tile that reads TEXT.
_motivation_xy() {
  widgets MotivationListTile | awk -v want="$1" '
    !found && index(substr($0, index($0, "text=") + 5), want) { for (j = 2; j <= NF; j++) if ($j ~ /^at=/) {
      split(substr($j, 4), xy, ","); print xy[1], xy[2]; found = 1 } }'
}
_motivation_shown() {
  [ -n "$(_motivation_xy "$1")" ]
}
# open_motivation_tile NAME: the programme's list turned by the wheel until that tile stands in
# the window, then clicked.
open_motivation_tile() {
  local geometry top height xy y first
  # A list builds the rows it shows: a tile further down may not be there before the wheel turns.
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationListTile || fail "the page shows no list tile"
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  first=$(at MotivationListTile)
  # The module's bottom bar covers the list's lower edge: a tile under it is not in view.
  local bottom=$((top + height - 60)) bar
  bar=$(at MotivationTabs)
  [ -n "$bar" ] && [ $((${bar#* } - 60)) -lt "$bottom" ] && bottom=$((${bar#* } - 60))
  # shellcheck disable=SC2086
  xdotool mousemove --sync $first
  for _ in $(seq 1 30); do
    xy=$(_motivation_xy "$1")
    y=${xy#* }
    if [ -n "$xy" ] && [ "$y" -gt $((top + 120)) ] && [ "$y" -lt "$bottom" ]; then
      sleep 0.3
      # shellcheck disable=SC2046
      xdotool mousemove --sync $(_motivation_xy "$1")
      sleep 0.3
      xdotool click 1
      return 0
    fi
    xdotool click 5
    sleep 0.2
  done
  fail "the list never showed \"$1\": $(widgets MotivationListTile | sed 's/.*text=//' | tr '\n' '|')"
}
_results_reached() {
  locations | grep -q '^/services/quiz/quiz-item-results/102$'
}

e2e_main flow "$@"
