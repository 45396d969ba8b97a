#!/usr/bin/env bash
# A message another user sends while the shell is open reaches the program with its next /sync,
# within 2 s, and shows as a desktop notification at the tests' notification host.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Отдел кадров" ivan.petrov@go.lumo.test)
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync_within 3000
  after sync wait_log "lumo\.messenger\.rooms: joined rooms .*$(sed 's/[.!]/\\&/g' <<< "$room")"
  after sync message_arrives "$room"
}

message_arrives() {
  local room=$1
  local text="Зайдите, пожалуйста, за справкой"
  local before sent
  before=$(syncs | wc -l)
  sent=$(now_ms)
  stand_send anna.sokolova@go.lumo.test "$room" "$text" > /dev/null
  wait_syncs $((before + 1)) 2
  local carried
  carried=$(syncs | tail -n +$((before + 1)) | head -n1 | jq .ms)
  [ $((carried - sent)) -le 2000 ] || fail "the next /sync came $((carried - sent)) ms after the message"

  wait_until 10 _notified "$text" || fail "no desktop notification with the message: $(notifications) calls"
}
_notified() {
  local count i
  count=$(notifications)
  for ((i = 0; i < count; i++)); do
    notification "$i" | grep -qF "$1" && return 0
  done
  return 1
}

e2e_main flow "$@"
