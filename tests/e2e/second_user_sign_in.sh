#!/usr/bin/env bash
# One computer, several people. ivan.petrov signs in and sees a room only he is in; he leaves with
# the top bar's "Выйти" and anna.sokolova signs in (with her SMS code) in the same run: her room
# list holds her own room and none of ivan's, and her first /sync is a first one (no since). The
# program then starts again, the lock page takes three wrong PINs (its notice showing over the
# sign-in page leaves the login field the keys) and elena.orlova signs in: the same for her.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local ivans annas elenas
  ivans=$(stand_room ivan.petrov@go.lumo.test "Только Иван")
  stand_send ivan.petrov@go.lumo.test "$ivans" "Код от сейфа 4417" > /dev/null
  annas=$(stand_room anna.sokolova@go.lumo.test "Комната Анны")
  elenas=$(stand_room elena.orlova@lumo-corvane.test "Комната Елены")

  start_signed_in
  after sync first_sync
  wait_log "lumo\.messenger\.rooms: joined rooms .*$(_pattern "$ivans")"
  local ivans_rooms
  ivans_rooms=$(grep 'lumo\.messenger\.rooms: joined rooms' "$MOBILE_LOG" | tail -n1 | sed 's/.*joined rooms //')

  wait_until "$E2E_TIMEOUT" _widget_shown LogoutBtn || fail "the top bar shows no logout button"
  click_widget LogoutBtn
  wait_until "$E2E_TIMEOUT" _widget_shown '@idAuthCancelBtn' || fail "the logout asked nothing"
  click_widget '@idAuthCancelBtn'
  SYNCS_BEFORE=$(syncs | wc -l)
  local lists_before
  lists_before=$(_room_lists | wc -l)

  sign_in_as anna.sokolova 'Sokol#77spring'
  wait_location /login/sms-check
  wait_focus smsCodeField
  type_text 482915
  set_pin 24680
  reach_shell
  after sync first_sync
  first_sync_without_since
  wait_until "$E2E_TIMEOUT" _listed_after "$lists_before" "$annas" ||
    fail "anna's room list never held her own room"
  none_of_ivans_rooms_after "$lists_before" "$ivans" "$ivans_rooms"
  mobile_close
  after quit clean_exit

  # The next start: the lock page, three wrong PINs, the sign-in page.
  SYNCS_BEFORE=$(syncs | wc -l)
  mobile_start
  wait_location /auth
  wait_until "$E2E_TIMEOUT" _lock_page_ready || fail "the lock page never took the keys"
  wrong_pin_until 'Осталось попыток: 2'
  wrong_pin_until 'Осталось попыток: 1'
  wrong_pin_until ''
  # The notice of the last wrong PIN shows over the sign-in page and leaves its login field the keys.
  wait_until "$E2E_TIMEOUT" _at_shown '@idGreyModalTitle' \
    'Вы превысили допустимое количество попыток ввода пин-кода' ||
    fail "the sign-in page never said why it opened"
  local last_focus
  last_focus=$(grep 'lumo\.focus: focus' "$MOBILE_LOG" | tail -n1)
  case "$last_focus" in
    *LoginForm__loginField*) ;;
    *) fail "the notice took the focus from the login field: $last_focus" ;;
  esac
  lists_before=$(_room_lists | wc -l)

  sign_in_as elena.orlova 'Orlova-2025' Up
  set_pin 97531
  reach_shell
  after sync first_sync
  first_sync_without_since
  wait_until "$E2E_TIMEOUT" _listed_after "$lists_before" "$elenas" ||
    fail "elena's room list never held her own room"
  none_of_ivans_rooms_after "$lists_before" "$ivans" "$ivans_rooms"
  if grep -qF "$annas" <(_room_lists | tail -n +$((lists_before + 1))); then
    fail "elena's room list holds anna's room"
  fi
  mobile_close
  after quit clean_exit
}

# _pattern TEXT: TEXT as a literal in a grep -E pattern.
_pattern() {
  sed 's/[.!]/\\&/g' <<< "$1"
}

# _room_lists: the room lists the messenger logged in this run, one a line.
_room_lists() {
  grep 'lumo\.messenger\.rooms: joined rooms' "$MOBILE_LOG" | sed 's/.*joined rooms //' || true
}

# _listed_after COUNT ROOM: a room list logged after the first COUNT ones holds ROOM.
_listed_after() {
  _room_lists | tail -n +$(($1 + 1)) | grep -qF "$2"
}

# none_of_ivans_rooms_after COUNT ROOM IVANS_LIST: no list logged after the first COUNT ones holds
# ivan's own room or a room of his own kind (his favourites, named by his login), and none ends
# where his last list did.
none_of_ivans_rooms_after() {
  local lists
  lists=$(_room_lists | tail -n +$(($1 + 1)))
  [ -n "$lists" ] || fail "no room list was logged after the sign-in"
  if grep -qF "$2" <<< "$lists"; then
    fail "the next user's room list holds ivan's room $2: $(grep -F "$2" <<< "$lists" | head -n1)"
  fi
  if grep -q 'ivan\.petrov' <<< "$lists"; then
    fail "the next user's room list holds a room of ivan's: $(grep 'ivan\.petrov' <<< "$lists" | head -n1)"
  fi
  if grep -qxF "$3" <<< "$lists"; then
    fail "the next user's room list is ivan's: $3"
  fi
}

# first_sync_without_since: the first /sync of the new session is a first sync.
first_sync_without_since() {
  local query
  query=$(jq -r .query <<< "$FIRST_SYNC")
  if tr '&' '\n' <<< "$query" | grep -q '^since='; then
    fail "the new user's first /sync continues the last user's: $query"
  fi
}

# sign_in_as LOGIN PASSWORD [KEY]: the sign-in page over the login it keeps (selected first, so
# that the typing replaces it); KEY moves the domain drop-down from the kept domain (ГО) first.
# The page is waited for here: the router may log /login twice as it opens, so a wait before this
# one could take the second line for the page and leave this one waiting for a third.
sign_in_as() {
  wait_location /login
  wait_focus 'QLineEdit'
  key ctrl+a
  type_text "$1"
  mark_focus
  key Tab Return
  wait_focus DropdownMenuLayer
  mark_focus
  [ -z "${3:-}" ] || key "$3"
  key Return
  wait_focus 'LoginForm__dropDownDomain'
  mark_focus
  key Tab
  wait_focus SecretLineEdit
  key ctrl+a
  type_text "$2"
  key Return
}

# wrong_pin_until TEXT: a wrong PIN until the lock page counts it (its remaining attempts read
# TEXT; empty: the last one, which leaves the lock page).
wrong_pin_until() {
  wrong_code 1 _wrong_pin_counted "$1" || fail "the lock page never counted a wrong PIN (${1:-the last one})"
}
_wrong_pin_counted() {
  if [ -z "$1" ]; then
    locations | grep -q '^/login'
  else
    _at_shown '@idLockScreenTextAttemptsCount' "Вы ввели неверный код доступа. $1"
  fi
}

e2e_main flow "$@"
