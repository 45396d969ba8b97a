#!/usr/bin/env bash
# ivan.petrov signs out with the top bar's button and signs in again in the same run: the messenger
# connects as after the first sign-in, its /sync reaches the stand within 3 s of the splash's end
# and the room list fills; the log names no unregistered homeserver client.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  start_signed_in
  after sync first_sync

  wait_until "$E2E_TIMEOUT" _widget_shown LogoutBtn || fail "the top bar shows no logout button"
  click_widget LogoutBtn
  wait_until "$E2E_TIMEOUT" _widget_shown '@idAuthCancelBtn' || fail "the logout asked nothing"
  click_widget '@idAuthCancelBtn'
  # sign_in waits for the sign-in page that the logout opens.
  SYNCS_BEFORE=$(syncs | wc -l)
  local joined_before
  joined_before=$(grep -c 'lumo\.messenger\.rooms: joined rooms' "$MOBILE_LOG" || true)

  sign_in_over_kept_login ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync
  wait_until "$E2E_TIMEOUT" _joined_again "$joined_before" "$room" ||
    fail "the room list did not fill after the second sign-in"
  if grep -nE 'is not registered|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the second sign-in met a missing client or an uncaught error"
  fi
  mobile_close
  after quit clean_exit
}

# sign_in_over_kept_login LOGIN PASSWORD: as sign_in, over the login the page keeps from the last
# sign-in (selected first, so that the typing replaces it).
sign_in_over_kept_login() {
  wait_location /login
  wait_focus 'QLineEdit'
  key ctrl+a
  type_text "$1"
  mark_focus
  key Tab Return
  wait_focus DropdownMenuLayer
  mark_focus
  key Return
  wait_focus 'LoginForm__dropDownDomain'
  mark_focus
  key Tab
  wait_focus SecretLineEdit
  key ctrl+a
  type_text "$2"
  key Return
}

# _joined_again COUNT ROOM: a room list logged after the first COUNT ones holds ROOM.
_joined_again() {
  grep 'lumo\.messenger\.rooms: joined rooms' "$MOBILE_LOG" | tail -n +$(($1 + 1)) | grep -qF "$2"
}

e2e_main flow "$@"
