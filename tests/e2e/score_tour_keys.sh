#!/usr/bin/env bash
# anna.sokolova, whose score tour is not done yet, opens the score page from her home card: the tour
# starts over it. Ten presses of Tab never leave the tour's own controls for the mock page beneath,
# Enter on "Далее" moves to the second step, and "Пропустить" ends the tour with the stand
# recording her score tour's version.
source "$(dirname "$0")/lib.sh"

readonly SAVE=/lumo-user-params/api/v1/save

flow() {
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in anna.sokolova 'Sokol#77spring'
  wait_location /login/sms-check
  wait_focus smsCodeField
  type_text 482915
  set_pin 24680
  reach_shell
  # Her onboarding is due; "Пропустить" ends it.
  wait_location /on-boarding
  wait_until "$E2E_TIMEOUT" _widget_shown OnBoardingSkipButton || fail "the onboarding shows no \"Пропустить\""
  click_widget OnBoardingSkipButton
  wait_location /messenger

  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthDashboardScoreMotivation__tap || fail "her home page shows no score card"
  click_widget ZanthDashboardScoreMotivation__tap
  wait_location /services/score-motivation
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthIntro || fail "the score page's tour never showed"
  wait_until "$E2E_TIMEOUT" _widget_shown @idIntroNext || fail "the tour's first step shows no \"Далее\""
  local first
  first=$(_bubble)
  [ -n "$first" ] || fail "the first step's bubble reads nothing"

  # The window takes the keyboard first: its activation gives the focus back where it was.
  window_focus
  sleep 0.5
  # Ten presses of Tab: each one lands on a control of the tour's step.
  local from i
  from=$(($(wc -l < "$MOBILE_LOG") + 1))
  for i in $(seq 1 10); do
    key Tab
    sleep 0.15
  done
  wait_until 10 _tab_stops_seen "$from" 10 || fail "ten presses of Tab moved the focus $(_focus_lines "$from" | wc -l) times"
  if _focus_lines "$from" | grep -vE '(^| )(ZanthIntroStepControllers__idIntroPrev|ZanthIntroStepControllers__idIntroNext|@idIntroSkip|ZanthIntro)($| )'; then
    fail "Tab left the tour's controls (above)"
  fi
  _focus_lines "$from" | grep -q 'ZanthIntroStepControllers__idIntroNext' || fail "Tab never reached \"Далее\": $(_focus_lines "$from" | tr '\n' '|')"

  # Tab on to "Далее", then Enter: the second step.
  for i in 1 2 3; do
    _focus_lines "$from" | tail -n1 | grep -q 'ZanthIntroStepControllers__idIntroNext' && break
    from=$(($(wc -l < "$MOBILE_LOG") + 1))
    key Tab
    wait_until 10 _tab_stops_seen "$from" 1 || fail "Tab moved the focus nowhere"
  done
  _focus_lines 1 | tail -n1 | grep -q 'ZanthIntroStepControllers__idIntroNext' || fail "the focus never came to \"Далее\""
  key Return
  wait_until "$E2E_TIMEOUT" _bubble_differs "$first" || fail "Enter on \"Далее\" left the tour on its first step"

  local saves
  saves=$(request_count "$SAVE")
  wait_until "$E2E_TIMEOUT" _widget_shown @idIntroSkip || fail "the second step shows no \"Пропустить\""
  sleep 1.2
  click_settled @idIntroSkip
  wait_until "$E2E_TIMEOUT" _no_tour || fail "the score tour's overlay stayed after \"Пропустить\""
  wait_requests "$SAVE" $((saves + 1)) || fail "the skipped score tour was never recorded"
  stand_get "/_stand/requests?path=$SAVE" | jq -c '.[-1].body' | grep -q 'SCORES_INTRO\\":\\"1\\"' ||
    fail "the record holds no SCORES_INTRO 1: $(stand_get "/_stand/requests?path=$SAVE" | jq -c '.[-1].body')"
  no_crash_in_log
}

# The focus moves the program logged from line FROM on.
_focus_lines() {
  tail -n +"$1" "$MOBILE_LOG" | grep -E 'lumo\.focus: focus on' | sed 's/.*lumo\.focus: focus on //'
}
_tab_stops_seen() {
  [ "$(_focus_lines "$1" | wc -l)" -ge "$2" ]
}
_bubble() {
  widgets ZanthIntroMessage__text | sed -n 's/.*text=//p' | head -n1
}
_bubble_differs() {
  local now
  now=$(_bubble)
  [ -n "$now" ] && [ "$now" != "$1" ]
}
_no_tour() {
  ! _widget_shown ZanthIntro
}

e2e_main flow "$@"
