#!/usr/bin/env bash
# anna.sokolova has registered no Dazez Notes password: she signs in with her SMS code and a new
# PIN, skips the onboarding and opens the home page. The start-up asked the calendar service with
# her e-mail in "X-Auth-Login"; the home page shows the Dazez Notes card, and its " авторизуйтесь "
# leads to the password page's login mode.
source "$(dirname "$0")/lib.sh"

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

  wait_requests /lumo-calendar/api/v1/user/check 1
  local login
  login=$(stand_get "/_stand/requests?path=/lumo-calendar/api/v1/user/check" |
    jq -r '[.[0].headers[] | select((.name | ascii_downcase) == "x-auth-login") | .value] | first // empty')
  [ "$login" = "anna.sokolova@go.lumo.test" ] || fail "the check carried X-Auth-Login \"$login\""

  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home
  wait_until "$E2E_TIMEOUT" _widget_shown HomeDazezNotesCard ||
    fail "the home page shows no Dazez Notes card: $(widgets | grep -c .) widgets"
  wait_until "$E2E_TIMEOUT" _widget_shown HomeDazezNotesSignIn || fail "the card has no \"авторизуйтесь\""
  wheel_into_view HomeDazezNotesSignIn
  click_widget HomeDazezNotesSignIn
  wait_location /home/profile/settings/ln-set-pass/login
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

e2e_main flow "$@"
