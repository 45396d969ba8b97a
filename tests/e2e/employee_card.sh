#!/usr/bin/env bash
# The employee card as a user reaches it: the window bar's profile button and the cabinet's header
# to the own card with its badges; the rail's contacts button, an employee of the directory, and the card
# with that employee's name; "Написать" on that card opens the direct chat with the employee.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in

  # The window bar's profile button, the cabinet and its header to the own card.
  wait_until "$E2E_TIMEOUT" _widget_shown appBarProfileBtn || fail "the bar shows no profile button"
  click_widget appBarProfileBtn
  wait_location /home/profile
  wait_until "$E2E_TIMEOUT" _widget_shown @idMyDataText || fail "the cabinet shows no \"Мои данные\""
  click_widget @idMyDataText
  wait_until "$E2E_TIMEOUT" _card_location || fail "the own card never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _card_names "Петров Иван Сергеевич" || fail "the own card never named its user"
  # The own card's achievements, their pictures from the file storage.
  wait_until "$E2E_TIMEOUT" _widget_shown BadgesGrid || fail "the own card shows no badges"
  wait_requests /storage/api/v1/getFile/501 1 || fail "the badges' pictures were never asked for"
  # The business card opens as a sheet with its code and closes with Escape.
  wait_until "$E2E_TIMEOUT" _widget_shown @idBusinessCard || fail "the own card offers no \"Электронная визитка\""
  click_widget @idBusinessCard
  wait_until "$E2E_TIMEOUT" _widget_shown @idContactQr || fail "the business card shows no code"
  key Escape
  wait_until "$E2E_TIMEOUT" _no_code || fail "the business card's sheet never closed"
  SEEN=$(locations | wc -l)

  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuContactsBtn || fail "the rail shows no contacts button"
  click_widget @idMainMenuContactsBtn
  wait_location /contacts/all
  wait_until "$E2E_TIMEOUT" _widget_shown @idFIOContact || fail "the directory shows no employee"

  local row name
  row=$(rows | grep -v $'\tПетров Иван' | head -n1)
  [ -n "$row" ] || fail "no employee row to open"
  name=$(cut -f3 <<<"$row")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $(cut -f1,2 <<<"$row" | tr '\t' ' ') click 1
  wait_until "$E2E_TIMEOUT" _card_location || fail "the employee's card never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _card_names "$name" ||
    fail "the card never named \"$name\": $(widgets @idFIOText | tr '\n' ' ')"
  local upn
  upn=$(locations | tail -n1 | sed -n 's/.*[?&]upn=\([^&]*\).*/\1/p' | sed 's/%40/@/')

  # "Написать" on that card, clicked where the listing says as soon as it says it (the listing waits
  # for the card's slide to end): the stand's homeserver made every employee of the directory at its
  # start, so the program finds her Matrix user, makes one direct chat inviting her and opens it.
  local matrix_id="@${upn/@/_}:lumo.test"
  SEEN=$(locations | wc -l)
  click_widget @idContactSend
  wait_requests /_matrix/client/v3/createRoom 1 ||
    fail "\"Написать\" made no room: $(requests /_matrix/client/v3/profile | tail -n 3)"
  wait_until "$E2E_TIMEOUT" _room_opened || fail "the direct chat was not opened: $(locations | tail -n 3 | tr '\n' ' ')"
  local body
  body=$(stand_get "/_stand/requests?path=/_matrix/client/v3/createRoom" | jq -c '.[0].body | fromjson')
  echo "e2e: createRoom $body"
  jq -e --arg m "$matrix_id" '.invite == [$m] and .is_direct == true' <<< "$body" > /dev/null ||
    fail "the room made was no direct chat with $matrix_id: $body"
  [ "$(request_count /_matrix/client/v3/createRoom)" -eq 1 ] || fail "\"Написать\" made more than one room"
  if grep -qF 'Добавление в избранное' "$MOBILE_LOG"; then
    fail "\"Написать\" made the employee a favourite"
  fi

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_card_location() {
  locations | tail -n +$((SEEN + 1)) | grep -qE '^/contacts/all/user-detail\?.*upn='
}
_room_opened() {
  locations | tail -n +$((SEEN + 1)) | grep -qE '^/messenger/room/.+'
}
_no_code() {
  ! _widget_shown @idContactQr
}
_card_names() {
  widgets @idFIOText | grep -qF "text=ФИО $1"
}

e2e_main flow "$@"
