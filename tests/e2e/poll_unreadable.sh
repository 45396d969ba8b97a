#!/usr/bin/env bash
# With the room open, another member posts a poll whose answers carry no ids, then a plain message.
# The room shows the poll's fallback and the message after it, in that run and through three
# restarts with the room opened each time, and the program never ends with a crash.
source "$(dirname "$0")/lib.sh"

AFTER="после опроса"
FALLBACK="Не удалось отобразить отправленное сообщение"

flow() {
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  start_signed_in
  after sync first_sync
  open_room "Проектная группа" "$room"
  stand_post /_stand/homeserver/send "$(jq -nc --arg r "$room" '{sender: "anna.sokolova@go.lumo.test",
      roomId: $r, type: "m.poll.start", content: {text: "Куда едем?", "poll.start": {
        question: {text: "Куда едем?"}, kind: "poll.disclosed", max_selections: 1,
        answers: [{text: "На море"}, {text: "В горы"}]}}}')" > /dev/null ||
    fail "the stand did not take the poll"
  stand_send anna.sokolova@go.lumo.test "$room" "$AFTER" > /dev/null
  wait_until "$E2E_TIMEOUT" _both_shown ||
    fail "the poll's fallback and the message after it are not shown: $(messages | tr '\n' '|')"
  mobile_close
  after quit clean_exit

  local run
  for run in 1 2 3; do
    restart_to_shell 13579
    open_room "Проектная группа" "$room"
    wait_until "$E2E_TIMEOUT" _both_shown ||
      fail "restart $run: the poll's fallback and the message after it are not shown: $(messages | tr '\n' '|')"
    mobile_close
    after quit clean_exit
  done
}

# _both_shown: the fallback stands where the poll is, above the message after it.
_both_shown() {
  [ "$(messages | grep -xF -e "$FALLBACK" -e "$AFTER" | tr '\n' '|')" = "$FALLBACK|$AFTER|" ]
}

open_room() {
  local name=$1 room=$2 seen xy
  seen=$(locations | wc -l)
  wait_until "$E2E_TIMEOUT" _tile_shown "$name" || fail "no tile of \"$name\""
  xy=$(at @idRowTitle "$name")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_shown "$room" "$seen" || fail "the click did not open \"$name\""
}
_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_room_shown() {
  locations | tail -n +$(($2 + 1)) | grep -qxF "/messenger/room/${1//:/--}"
}

e2e_main flow "$@"
