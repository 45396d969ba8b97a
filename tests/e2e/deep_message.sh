#!/usr/bin/env bash
# With a room open, another member posts a message whose content nests 40 levels deep, then three
# plain messages: two to the open room, one to another room. All three show (the open room's in its
# timeline, the other room's on its tile), and the deep message's own text too; after a restart with
# the same room opened, the same. The sync never stops on the deep message.
source "$(dirname "$0")/lib.sh"

DEEP="глубокое"
FIRST="после глубокого 1"
SECOND="после глубокого 2"
ELSEWHERE="в другой комнате"

flow() {
  stand_start
  local room other
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  other=$(stand_room anna.sokolova@go.lumo.test "Отдел кадров" ivan.petrov@go.lumo.test)
  start_signed_in
  after sync first_sync
  open_room "Проектная группа" "$room"
  stand_post /_stand/homeserver/send "$(jq -nc --arg r "$room" --arg b "$DEEP" '
      def nest(n): if n == 0 then "дно" else [nest(n - 1)] end;
      {sender: "anna.sokolova@go.lumo.test", roomId: $r, type: "m.room.message",
       content: {msgtype: "m.text", body: $b, x: nest(40)}}')" > /dev/null ||
    fail "the stand did not take the deep message"
  local sent
  sent=$(now_ms)
  stand_send anna.sokolova@go.lumo.test "$room" "$FIRST" > /dev/null
  stand_send anna.sokolova@go.lumo.test "$other" "$ELSEWHERE" > /dev/null
  stand_send anna.sokolova@go.lumo.test "$room" "$SECOND" > /dev/null
  wait_until "$E2E_TIMEOUT" _all_shown ||
    fail "the messages after the deep one are not shown: room $(messages | tr '\n' '|'), tiles $(_last_lines | tr '\n' '|')"
  echo "the three messages showed $(($(now_ms) - sent)) ms after they were sent"
  if grep -n 'not JSON' "$MOBILE_LOG"; then
    fail "a sync reply was refused"
  fi
  mobile_close
  after quit clean_exit

  restart_to_shell 13579
  open_room "Проектная группа" "$room"
  wait_until "$E2E_TIMEOUT" _all_shown ||
    fail "after the restart: the messages are not shown: room $(messages | tr '\n' '|'), tiles $(_last_lines | tr '\n' '|')"
  if grep -n 'not JSON' "$MOBILE_LOG"; then
    fail "after the restart: a sync reply was refused"
  fi
  mobile_close
  after quit clean_exit
}

# _all_shown: the open room shows the deep message and the two after it, in order, and the other
# room's tile its message.
_all_shown() {
  [ "$(messages | grep -xF -e "$DEEP" -e "$FIRST" -e "$SECOND" | tr '\n' '|')" = "$DEEP|$FIRST|$SECOND|" ] &&
    _last_lines | grep -qF "$ELSEWHERE"
}
# A tile shows its last message as a plain line, or as a summary while it has unread ones.
_last_lines() {
  widgets | awk '$1 == "@idRowLastMessage" || $1 == "@idRowSummary" { print substr($0, index($0, "text=") + 5) }'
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
