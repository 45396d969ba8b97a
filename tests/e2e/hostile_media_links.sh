#!/usr/bin/env bash
# A colleague's photos and files and the room's picture whose mxc links climb out of the media path
# ("mxc://lumo.test/../../../_matrix/client/v3/account/whoami" and the like) show without their
# pictures, and no request of the program goes anywhere but the media path for them: the stand
# records no request of a path they name, and the room opens and shows the message after them.
source "$(dirname "$0")/lib.sh"

SENDER=elena.orlova@lumo-corvane.test

flow() {
  stand_start
  ROOM=$(stand_room ivan.petrov@go.lumo.test "Снимки" "$SENDER")
  [ -n "$ROOM" ] && [ "$ROOM" != null ] || fail "the stand made no room"
  start_signed_in
  wait_until "$E2E_TIMEOUT" _room_tile_shown "Снимки" || fail "no tile of the room"

  local link
  for link in "mxc://lumo.test/../../../_matrix/client/v3/account/whoami" \
    "mxc://lumo.test/%2E%2E/%2E%2E/%2E%2E/_matrix/client/v3/devices" \
    "mxc://../_matrix/client/v3/pushrules/" \
    "mxc://lumo.test/abc?access_token=x&/../../../_matrix/client/v3/joined_rooms"; do
    send_event m.room.message "$(jq -nc --arg u "$link" \
      '{msgtype: "m.image", body: "photo.png", url: $u, info: {mimetype: "image/png", w: 640, h: 480, thumbnail_url: $u}}')"
    send_event m.room.message "$(jq -nc --arg u "$link" '{msgtype: "m.file", body: "Отчёт.pdf", url: $u}')"
  done
  send_state m.room.avatar "$(jq -nc '{url: "mxc://lumo.test/../../../_matrix/client/v3/account/3pid"}')"
  stand_send "$SENDER" "$ROOM" "После снимков" > /dev/null

  open_room_named "Снимки" "$ROOM"
  wait_until "$E2E_TIMEOUT" _newest_is "После снимков" ||
    fail "the room did not show the message after the photos: $(messages | tail -n3 | tr '\n' '|')"
  # The pictures would be asked for by now; give a slow loader a moment more before the record is read.
  sleep 2
  kill -0 "$MOBILE_PID" || fail "the program ended"
  local named
  named=$(requests / | jq -r '.path' |
    grep -E '/account/whoami|/devices|/pushrules|/joined_rooms|/account/3pid|/_matrix/media/_matrix|\.\.' || true)
  # The program asks whoami once at its sign-in: any other such request is the link's.
  [ "$(grep -c '/account/whoami' <<< "$named" || true)" -le 1 ] &&
    [ -z "$(grep -v '/account/whoami' <<< "$named")" ] ||
    fail "a hostile media link reached another path: $(tr '\n' ' ' <<< "$named")"
  requests /_matrix/media/ | jq -r '.path' | grep -vE '^/_matrix/media/(r0|v3)/(download|thumbnail|upload|config)(/|$)' &&
    fail "a media request outside the media routes"
  true
}

send_event() {
  stand_post /_stand/homeserver/send "$(jq -nc --arg s "$SENDER" --arg r "$ROOM" --arg t "$1" --argjson c "$2" \
    '{sender: $s, roomId: $r, type: $t, content: $c}')" > /dev/null || fail "the stand took no $1"
}
send_state() {
  # As the room's creator, whom the room's power levels let change its picture.
  stand_post /_stand/homeserver/send "$(jq -nc --arg s "ivan.petrov@go.lumo.test" --arg r "$ROOM" --arg t "$1" --argjson c "$2" \
    '{sender: $s, roomId: $r, type: $t, content: $c, stateKey: ""}')" > /dev/null || fail "the stand took no $1"
}
_room_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
}
open_room_named() {
  local xy
  xy=$(at @idRowTitle "$1")
  [ -n "$xy" ] || fail "no tile of \"$1\" to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$2" || fail "the click did not open the room"
}

e2e_main flow "$@"
