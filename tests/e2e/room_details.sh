#!/usr/bin/env bash
# Over the showcase world, the channel "Жизнь офиса" that the user runs: a click on the chat's title
# opens its details, whose photos tab fetches and shows the channel's four photos and whose members
# block counts four; "Участники" opens the members page listing the subscribers by name.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  start_signed_in

  local path
  open_room_details "Жизнь офиса"
  path=$ROOM_PATH

  local photo
  for photo in 0 1 2 3; do
    wait_requests "/_matrix/media/r0/thumbnail/lumo.test/office-photo-$photo" 1 ||
      fail "the photos tab never fetched office-photo-$photo"
  done
  wait_until "$E2E_TIMEOUT" _widget_shown attachedPhotoGrid || fail "the details page showed no photo grid"
  wait_until "$E2E_TIMEOUT" _widget_shown RoomDetailsHeader__allMembers || fail "the details page showed no members block"
  local block
  block=$(widgets RoomDetailsHeader__allMembers | sed 's/.*text=//')
  echo "e2e: members block: $block"
  [[ $block == *"Участники"*4* ]] || fail "the members block does not count four: $block"

  click_widget RoomDetailsHeader__allMembers
  wait_location "$path/details/members"
  local name
  for name in "Соколова Анна" "Кузнецов Павел" "Волкова Мария"; do
    wait_until "$E2E_TIMEOUT" _member_listed "$name" ||
      fail "the members page lists no $name: $(widgets MessengerUserTile | sed 's/.*text=//' | tr '\n' ';')"
  done
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_member_listed() {
  widgets MessengerUserTile | sed 's/.*text=//' | grep -cF "$1" > /dev/null
}

e2e_main flow "$@"
