#!/usr/bin/env bash
# ivan.petrov writes to the app's team and blocks his pass: the profile's "Написать нам" opens his
# feedback, the floating button the form (his draft is dropped at its question); a topic, a text and
# a photo picked through "Выбрать фото" go out with the photo's upload and its check, and the program
# says the files are being checked. Then the workspace's "Блокировка пропуска": "Утрачен",
# "Отправить заявку", "Блокировать" and his PIN send the blocking claim, with "Запрос на блокировку
# пропуска отправлен."; a second time three wrong codes close the PIN page with their reason and send
# nothing.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/screen.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=1565C0" -o "$picture" ||
    fail "the stand drew no picture"
  start_signed_in

  route_command "go /home/profile"
  wait_until "$E2E_TIMEOUT" _widget_shown ProfileWriteToUsRow || fail "the profile shows no \"Написать нам\""
  click_settled ProfileWriteToUsRow
  wait_until "$E2E_TIMEOUT" _reached '/home/profile/feed-back' || fail "\"Написать нам\" did not open the feedback"
  wait_until "$E2E_TIMEOUT" _widget_shown FeedbackCreateButton || fail "the feedback shows no floating button"
  click_settled FeedbackCreateButton
  wait_until "$E2E_TIMEOUT" _shows_text "Обнаружен черновик обращения, продолжить его заполнение?" ||
    fail "the form did not offer ivan's draft"
  click_settled @idCancelBtn
  wait_until "$E2E_TIMEOUT" _widget_shown Feedback_create__dropdown || fail "the form shows no topic"
  click_settled Feedback_create__dropdown
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-1 || fail "the topics did not open"
  click_settled DropdownItem-1
  click_widget Feedback_create__description
  slow_type "Please add a dark calendar"
  pick_photo "$picture"
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Обращение принято, идет проверка на вирусы." ||
    fail "no \"Обращение принято, идет проверка на вирусы.\""
  click_settled @idModalBtn

  local received created id
  received=$(stand_get /_stand/claims/received)
  created=$(echo "$received" | jq -c '[.received[] | select(.route == "create")] | last | .body')
  echo "$created" | jq -e '.claimType == "FEEDBACK" and .topic == "PROPOSAL" and .hasFiles == true
      and .description == "Please add a dark calendar" and (has("id") | not)' > /dev/null ||
    fail "the stand got no feedback with its photo: $created"
  id=$(echo "$received" | jq -r '[.received[] | select(.route == "status")] | last | .body.id')
  [ -n "$id" ] && [ "$id" != null ] || fail "the feedback's check was not asked for: $received"
  echo "$received" | jq -e '[.received[] | select(.route == "status")] | last | .body.status == "CHECK"' > /dev/null ||
    fail "the feedback's files were not sent to their check: $received"
  one_upload_under "$id"

  route_command "go /services/self-services"
  wait_until "$E2E_TIMEOUT" _widget_shown PassBlockingTile || fail "the workspace shows no \"Блокировка пропуска\""
  click_settled PassBlockingTile
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/pass-block' || fail "the tile did not open the reasons"
  wait_until "$E2E_TIMEOUT" _widget_shown PassBlockLostRow || fail "the reasons offer no \"Утрачен\""
  click_settled PassBlockLostRow
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/pass-block/passBlocking-lost' ||
    fail "\"Утрачен\" did not open the sending page"
  wait_until "$E2E_TIMEOUT" _widget_shown PassBlockSendButtonKey || fail "no \"Отправить заявку\""
  click_settled PassBlockSendButtonKey
  wait_until "$E2E_TIMEOUT" _shows_text "Блокировать" || fail "no warning before the blocking"
  click_settled @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/pass-block/passBlocking-lost/check-pin' ||
    fail "\"Блокировать\" did not ask for the PIN"
  wait_focus 'LockScreen'
  type_text 13579
  wait_until "$E2E_TIMEOUT" _blocking_sent || fail "the stand got no blocking claim: $(stand_get /_stand/claims/received)"
  wait_until "$E2E_TIMEOUT" _shows_text "Запрос на блокировку пропуска отправлен." ||
    fail "no \"Запрос на блокировку пропуска отправлен.\""

  # Once more, with three wrong codes: the PIN page closes with its reason and nothing is sent.
  route_command "go /services/self-services/pass-block"
  wait_until "$E2E_TIMEOUT" _widget_shown PassBlockLostRow || fail "the reasons offer no \"Утрачен\" again"
  click_settled PassBlockLostRow
  wait_until "$E2E_TIMEOUT" _widget_shown PassBlockSendButtonKey || fail "no \"Отправить заявку\" again"
  # The button takes taps once the page's store is ready again; a user presses it again until then.
  local tries
  for tries in 1 2 3 4 5; do
    click_settled PassBlockSendButtonKey
    wait_until 5 _widget_shown @idConfirmBtn && break
  done
  _widget_shown @idConfirmBtn || fail "no warning before the second blocking"
  click_settled @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _reached_again '/services/self-services/pass-block/passBlocking-lost/check-pin' ||
    fail "\"Блокировать\" did not ask for the PIN again"
  wait_focus 'LockScreen'
  _wrong_pin_until 'Осталось попыток: 2'
  _wrong_pin_until 'Осталось попыток: 1'
  _wrong_pin_until ''
  wait_until "$E2E_TIMEOUT" _shows_text "Вы превысили допустимое количество попыток ввода пин-кода" ||
    fail "no \"Вы превысили допустимое количество попыток ввода пин-кода\""
  if _widget_shown @idLockScreenTextAttemptsCount; then fail "the PIN page stays open after its last try"; fi
  [ "$(_blockings_sent)" -eq 1 ] || fail "the wrong codes sent a claim: $(stand_get /_stand/claims/received)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_blockings_sent() {
  stand_get /_stand/claims/received | jq '[.received[] | select(.route == "create") | .body
      | select(.claimType == "PASS_BLOCKING")] | length'
}

# _reached_again PATH: the router shows PATH for the second time in this run.
_reached_again() {
  [ "$(locations | grep -cxF "$1")" -ge 2 ]
}

# _wrong_pin_until TEXT: a wrong code until the PIN page counts it with TEXT ("" for the last one,
# which closes the page with its reason).
_wrong_pin_until() {
  wrong_code 2 _wrong_pin_counted "$1" || fail "the PIN page never counted a wrong code (${1:-the last one})"
}
_wrong_pin_counted() {
  if [ -z "$1" ]; then
    _shows_text "Вы превысили допустимое количество попыток ввода пин-кода"
  else
    _at_shown '@idLockScreenTextAttemptsCount' "Вы ввели неверный код доступа. $1"
  fi
}

_blocking_sent() {
  stand_get /_stand/claims/received | jq -e '[.received[] | select(.route == "create") | .body
      | select(.claimType == "PASS_BLOCKING" and .subTypePassBlocking == "PASS_BLOCKING_LOST"
               and .description == "Утрачен")] | length == 1' > /dev/null
}

_reached() {
  locations | grep -qxF "$1"
}

_shows_text() {
  widgets | grep -q "text=$1"
}

e2e_main flow "$@"
