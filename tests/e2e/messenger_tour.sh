#!/usr/bin/env bash
# The tour lists, reached the only way the program gives: the instruction "Как пользоваться
# приложением" of the information section links to them. With ivan.petrov's tours set back to "0",
# Tab reaches the instruction's link, Enter and "Открыть" open the list with the messenger, the
# calendar and the score; "Календарь" replays the calendar's tour over the real calendar, Alt+Left
# steps it back, "Далее" to its end records it and closes the replay back to the list; the list's
# "Мессенджер" opens the messenger tour's parts, and "Общее" runs its whole tour over the pictures
# of the messenger to its end, recorded, back to the list.
source "$(dirname "$0")/lib.sh"

readonly SETTINGS=/_stand/user-params/settings/ivan.petrov@go.lumo.test

flow() {
  stand_start
  local groups
  groups=$(stand_get "$SETTINGS") || fail "the stand gave no settings of ivan.petrov"
  groups=$(jq -c '.INTRO = {"MESSENGER_INTRO": "0", "CALENDAR_INTRO": "0", "SCORES_INTRO": "0"}' <<<"$groups")
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' --data "$groups" "$STAND_URL$SETTINGS" >/dev/null ||
    fail "the stand took no settings"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell

  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuServiceBtn || fail "the rail shows no services button"
  click_widget @idMainMenuServiceBtn
  wait_location /services
  open_tile "Информация"
  wait_location /services/information
  wait_until "$E2E_TIMEOUT" _widget_shown InformationPage__allInstructions || fail "the instructions show no \"Все\""
  click_widget InformationPage__allInstructions
  wait_location /services/information/instructions
  wait_until "$E2E_TIMEOUT" _at_shown InstructionsPage__listItem "Как пользоваться приложением" ||
    fail "the instructions show no \"Как пользоваться приложением\""
  click_at InstructionsPage__listItem "Как пользоваться приложением"
  wait_location /services/instruction/4007

  # From the keyboard: Tab to the instruction's link, Enter, then the link sheet's "Открыть".
  local i
  focus_by_key 'MarkdownTextBlock' Tab 20 || fail "Tab never reached the instruction's link"
  key Return
  wait_until 5 _at_shown @idLinkAction "Открыть" || fail "Enter on the link showed no sheet"
  click_settled @idLinkAction "Открыть"
  wait_location /home/profile/intros
  local row
  for row in "Мессенджер" "Календарь" "Балльная мотивация"; do
    wait_until "$E2E_TIMEOUT" _at_shown IntrosPage__row "$row" || fail "the tour list shows no \"$row\""
  done

  # The calendar's replay: its view saved as the event list first, then the real calendar under
  # the tour; back steps back, the last "Далее" records the tour and closes the replay.
  local saves
  saves=$(request_count /lumo-user-params/api/v1/save)
  click_at IntrosPage__row "Календарь"
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthIntro || fail "the calendar's replay shows no tour"
  wait_until "$E2E_TIMEOUT" _widget_shown IntroReplayPage || fail "the replay shows no page of its own"
  next_step
  wait_new_step
  local controls
  controls=$(_step_controls)
  key alt+Left
  wait_new_step "$controls"
  _widget_shown IntroReplayPage || fail "back left the replay instead of stepping the tour back"
  for i in 1 2 3 4 5 6; do
    wait_until "$E2E_TIMEOUT" _widget_shown @idIntroNext || fail "step $i shows no \"Далее\""
    next_step
    [ "$i" -eq 6 ] || wait_new_step
  done
  wait_until "$E2E_TIMEOUT" _no_replay || fail "the replay stayed after the tour's last step"
  _at_shown IntrosPage__row "Календарь" || fail "the replay did not close back to the list"
  wait_requests /lumo-user-params/api/v1/save $((saves + 2)) || fail "the view and the finished tour were not both saved"
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body' |
    grep -q 'CALENDAR_INTRO\\":\\"1\\"' ||
    fail "the last save holds no CALENDAR_INTRO 1: $(stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body')"

  click_at IntrosPage__row "Мессенджер"
  wait_location /home/profile/intros/intros-messenger
  for row in "Общее" "Добавление в канал, группу" "Быстрый доступ  и действия с контентом" "Избранное для диалогов"; do
    wait_until "$E2E_TIMEOUT" _at_shown IntrosMessengerPage__row "$row" || fail "the messenger's tour list shows no \"$row\""
  done

  # The messenger's whole tour over its pictures: 24 "Далее" record it and close the replay.
  saves=$(request_count /lumo-user-params/api/v1/save)
  click_at IntrosMessengerPage__row "Общее"
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthIntro || fail "the messenger's replay shows no tour"
  wait_until "$E2E_TIMEOUT" _widget_shown MockMessengerPage || fail "the messenger's tour shows no picture of the messenger"
  for i in $(seq 1 24); do
    wait_until "$E2E_TIMEOUT" _widget_shown @idIntroNext || fail "the messenger's step $i shows no \"Далее\""
    next_step
    [ "$i" -eq 24 ] || wait_new_step
  done
  wait_until "$E2E_TIMEOUT" _no_replay || fail "the messenger's replay stayed after the tour's last step"
  _at_shown IntrosMessengerPage__row "Общее" || fail "the messenger's replay did not close back to its list"
  wait_requests /lumo-user-params/api/v1/save $((saves + 1)) || fail "the finished messenger tour was not saved"
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body' |
    grep -q 'MESSENGER_INTRO\\":\\"5\\"' ||
    fail "the last save holds no MESSENGER_INTRO 5: $(stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" | jq -c '.[-1].body')"
  no_crash_in_log
}

# A step is built anew when the tour moves (its controls are new widgets, after the old step faded
# out): a click on the old one's "Далее" while it fades would step twice.
# _step_controls: the id of the shown step's "Далее".
_step_controls() {
  widgets @idIntroNext | awk '$1 == "@idIntroNext" { for (i = 2; i <= NF; i++) if ($i ~ /^id=/) id = substr($i, 4) } END { print id }'
}
# next_step: a click on the step's "Далее" once it stands still, as a user's next click comes
# (after the double-click interval when on the same place); STEP_CONTROLS is the step it left.
next_step() {
  STEP_CONTROLS=$(_step_controls)
  [ -n "$STEP_CONTROLS" ] || fail "the tour shows no \"Далее\""
  local xy before=
  for _ in $(seq 50); do
    xy=$(at @idIntroNext)
    [ -n "$xy" ] && [ "$xy" = "$before" ] && break
    before=$xy
    sleep 0.1
  done
  click_point "${xy% *}" "${xy#* }"
}
# wait_new_step [CONTROLS]: until the tour shows a step other than CONTROLS' (the one next_step
# left by default).
wait_new_step() {
  local old=${1:-$STEP_CONTROLS}
  wait_until "$E2E_TIMEOUT" _step_other_than "$old" || fail "the tour never moved on from its step"
}
_step_other_than() {
  local now
  now=$(_step_controls)
  [ -n "$now" ] && [ "$now" != "$1" ]
}

_no_replay() {
  ! _widget_shown IntroReplayPage && ! _widget_shown ZanthIntro
}

e2e_main flow "$@"
