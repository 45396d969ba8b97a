#!/usr/bin/env bash
# Nheko, a standard Matrix client, signs in to the stand with a password and shows the account's
# rooms: the stand records its sign-in, its first sync and the syncs that follow with a token, no
# exchange outside the Matrix definitions, and a reply written in the room opened from the list. The
# screens with the room list and the room open are kept as nheko-3-rooms.png and nheko-4-room.png
# (in NHEKO_SHOTS, build/e2e-shots/nheko by default).
# Not in the default suite: Nheko alone takes 20-60 s to come up on a busy machine.
#   bash tests/e2e/nheko/sign_in.sh [BIN_DIR REPOSITORY NOTIFICATION_HOST]
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
if [ $# -eq 0 ]; then
  set -- "$root/build/bin" "$root" "$root/build/bin/notification_host"
fi
export NHEKO_SHOTS=${NHEKO_SHOTS:-$root/build/e2e-shots/nheko}
E2E_TIMEOUT=${E2E_TIMEOUT:-60}
source "$here/../lib.sh"
source "$here/nheko.sh"

flow() {
  nheko_ensure
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  stand_send anna.sokolova@go.lumo.test "$room" "Добрый день, коллеги" > /dev/null

  nheko_start
  nheko_sign_in '@ivan.petrov_go.lumo.test:lumo.test' 'Lumo-2024!'
  # The first sync, then one that carries the token of the first: the reply was taken.
  wait_until "$E2E_TIMEOUT" _synced_on || nheko_fail "nheko never synced on from its first sync"
  nheko_wait_rooms
  wait_until 10 _device_listed || nheko_fail "the stand lists no device named nheko-e2e"

  # The newest room heads the list; opened, its message shows (the picture) and a reply written
  # there reaches the stand in that room.
  nheko_shot nheko-3-rooms
  nheko_click 150 114
  # The composer takes text only once the room's page is up, which nothing tells: typed again
  # until the reply arrives (Latin text: the virtual display's keyboard map has no Cyrillic).
  local attempt
  for attempt in 1 2 3; do
    nheko_click 600 562
    type_text "Received, thank you"
    key Return
    wait_until 20 _reply_in_room "$room" && break
    [ "$attempt" -lt 3 ] || nheko_fail "the reply written in the opened room never reached it"
  done
  nheko_shot nheko-4-room
  local violations
  violations=$(stand_get /_stand/homeserver/violations | jq -c .violations)
  [ "$violations" = "[]" ] || nheko_fail "exchanges outside the Matrix definitions: $violations"
  nheko_stop
  echo "e2e: nheko signed in, synced, opened a room and wrote in it; the screens: $NHEKO_SHOTS/nheko-3-rooms.png, nheko-4-room.png"
}

_synced_on() {
  stand_get "/_stand/requests?path=/_matrix/client/v3/sync" | jq -e 'any(.[]; .query | test("since="))' > /dev/null
}

_device_listed() {
  local token
  token=$(last_bearer /_matrix/client/v3/sync)
  curl -sf --max-time 10 -H "Authorization: $token" "$STAND_URL/_matrix/client/v3/devices" |
    jq -e 'any(.devices[]; .display_name == "nheko-e2e")' > /dev/null
}

# _reply_in_room ROOM: the room's timeline on the stand ends with Nheko's reply from Ivan.
_reply_in_room() {
  stand_get "/_stand/homeserver/rooms/$(jq -rn --arg r "$1" '$r | @uri')" |
    jq -e '.timeline | any(.[]; .type == "m.room.message" and .content.body == "Received, thank you" and .sender == "@ivan.petrov_go.lumo.test:lumo.test")' > /dev/null
}

e2e_main flow "$@"
