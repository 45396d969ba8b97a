#!/usr/bin/env bash
# anna.sokolova has registered no Dazez Notes password. The services grid's "Почта" asks for it
# ("Введите пароль для Dazez Notes", naming the program "Мэйнхолле") instead of opening the mailbox
# or asking the mail service; "Ввести пароль" leads to the password page, the stand's password
# registers her, and "Почта" then opens her mailbox with its letters.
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

  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Почта\""
  click_at @idServicesCard "Почта"
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Введите пароль для Dazez Notes" ||
    fail "\"Почта\" asked for no password: $(widgets @idModalTitle)"
  widgets @idModalDescription | grep -qF "«Мэйнхолле»" || fail "the dialog names another program: $(widgets @idModalDescription)"
  sleep 0.5
  ! _seen_location /services/mailbox || fail "the mailbox opened without the password"
  [ "$(request_count /lumo-email/api/v1/)" = 0 ] || fail "the mail service was asked before the password"
  click_at @idModalBtn "Ввести пароль"
  wait_until "$E2E_TIMEOUT" _widget_shown LNPassEntryPage__password || fail "\"Ввести пароль\" opened no password page"
  sleep 0.5
  click_widget LNPassEntryPage__password
  sleep 0.3
  type_text "$PASSWORD"
  click_widget LNPassEntryPage__action
  wait_requests /lumo-calendar/api/v1/user/register 1
  # Registered from the services, the password page leads back there.
  wait_log 'lumo\.router: back to /services$'

  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Почта\" after the password"
  sleep 0.5
  click_at @idServicesCard "Почта"
  wait_location /services/mailbox
  wait_until "$E2E_TIMEOUT" _widget_shown MailMessageTile || fail "the mailbox shows no letter"
  _at_shown @idModalTitle "Введите пароль для Dazez Notes" && fail "the password is asked for again"
  if grep -qF "$PASSWORD" "$MOBILE_LOG"; then
    fail "the program's log holds the password"
  fi
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tile_shown() {
  [ -n "$(at @idServicesCard "Почта")" ]
}
e2e_main flow "$@"
