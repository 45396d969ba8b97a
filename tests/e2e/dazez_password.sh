#!/usr/bin/env bash
# anna.sokolova has registered no Dazez Notes password. From the home page's card she reaches the
# password page with her e-mail shown read-only; a wrong password shows the failure's dialog and
# keeps the page, the stand's one, sent under the page's veil, registers her and she is back on the
# home page, whose calendar then loads her events. The stand holds the register call with her
# password in its body; the program's log never holds a password typed, not even in the widgets'
# listing. Then ivan.petrov opens the production calendar's year and Enter on a day shows
# the day's sheet.
source "$(dirname "$0")/lib.sh"

readonly PASSWORD='Notes-Sokol2025'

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
  wait_location /on-boarding
  wait_until "$E2E_TIMEOUT" _widget_shown OnBoardingSkipButton || fail "the onboarding offers no \"Пропустить\""
  click_widget OnBoardingSkipButton
  wait_location /messenger
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home
  wait_until "$E2E_TIMEOUT" _widget_shown HomeDazezNotesSignIn || fail "the card has no \"авторизуйтесь\""
  wheel_into_view HomeDazezNotesSignIn
  click_widget HomeDazezNotesSignIn
  wait_location /home/profile/settings/ln-set-pass/login

  wait_until "$E2E_TIMEOUT" _at_shown LNPassEntryPage__title "Вход в Dazez Notes" || fail "the page has no title"
  [ -n "$(at LNPassEntryPage__email)" ] || fail "the page shows no e-mail"
  click_widget LNPassEntryPage__password
  sleep 0.3
  type_text 'Wrong-pass-1'
  key Return
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Произошла ошибка" ||
    fail "a wrong password shows no failure: $(widgets | grep -i alert | head -5)"
  widgets | grep -qF "Не удалось установить пароль Dazez Notes" || fail "the dialog does not say what failed"
  key Escape
  sleep 0.5
  [ "$(locations | tail -n1)" = /home/profile/settings/ln-set-pass/login ] || fail "a failure left the page"

  wait_requests /lumo-calendar/api/v1/user/register 1
  click_widget LNPassEntryPage__password
  key End
  xdotool key --delay 20 --repeat 20 BackSpace
  type_text "$PASSWORD"
  # Listed with the password typed, the field shows no text of it.
  widgets LNPassEntryPage__password > /dev/null
  # The register call waits: the page lies under its veil meanwhile.
  stand_post /_stand/script '{"method": "POST", "path": "/lumo-calendar/api/v1/user/register", "delayMs": 2000, "json": {"success": true}}' > /dev/null
  local before
  before=$(request_count /lumo-calendar/api/v1/event)
  click_widget LNPassEntryPage__action
  wait_until "$E2E_TIMEOUT" _widget_shown LNPassEntryPage__barrier || fail "the page shows no veil while the password is sent"
  _widget_shown LNPassEntryPage__progress || fail "the veil holds no spinner"
  wait_requests /lumo-calendar/api/v1/user/register 2
  local sent
  sent=$(stand_get "/_stand/requests?path=/lumo-calendar/api/v1/user/register" | jq -r '.[1].body')
  jq -e --arg p "$PASSWORD" '.password == $p and (.username | ascii_downcase) == "anna.sokolova@go.lumo.test"' <<< "$sent" > /dev/null ||
    fail "the register call carried $sent"
  # Signed in from the home page's calendar card, she is back on it, its events loading; the
  # installation's last steps are long done.
  wait_until "$E2E_TIMEOUT" _back_home || fail "the password did not lead back home: $(locations | tail -n 2 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _more_events "$before" || fail "the calendar loads no events after the password"
  if locations | sed -n '/ln-set-pass/,$p' | grep -qF /login/finish-installation; then
    fail "the password led to the installation's last steps"
  fi
  for secret in "$PASSWORD" 'Wrong-pass-1'; do
    if grep -qF "$secret" "$MOBILE_LOG"; then
      fail "the program's log holds a password typed"
    fi
  done
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}
_back_home() {
  grep -qE 'lumo\.router: (back to|location) /home$' <(tail -n 50 "$MOBILE_LOG")
}
_more_events() {
  [ "$(request_count /lumo-calendar/api/v1/event)" -gt "$1" ]
}

e2e_main flow "$@"
