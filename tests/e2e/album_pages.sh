#!/usr/bin/env bash
# "Все виды сообщений" of the showcase world, its album "Фото с выезда" (three 320 x 240 pictures,
# the third announced by its message as a portrait 600 x 800): a click on the album opens the photo
# viewer; from the first page on, each page the right arrow brings shows its picture fitted to the
# window, all at one scale; after the window is resized, the page shown is fitted to its new size.
source "$(dirname "$0")/lib.sh"

ROOM="Все виды сообщений"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  # A new message brings the room's tile up among the first of the list.
  stand_send anna.sokolova@go.lumo.test "$room" "Смотрите альбом выше" > /dev/null
  start_signed_in
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  wheel_to_album
  # shellcheck disable=SC2086
  xdotool mousemove --sync $ALBUM_XY click 1
  wait_until "$E2E_TIMEOUT" _widget_shown galleryPicture || fail "the click on the album opened no viewer"

  # Whichever tile the click met, two steps back are the first page.
  key Left Left
  local page sizes=()
  for page in 1 2 3; do
    [ "$page" -gt 1 ] && key Right
    # Fitted once its picture came: till then a page stands at the size its message announced.
    wait_until "$E2E_TIMEOUT" _fitted_now ||
      fail "page $page stands at $(picture_size <<< "$(widgets galleryPicture)") in $(window_size)"
    sizes+=("$(picture_size <<< "$(widgets galleryPicture)")")
  done
  echo "e2e: the pages' sizes: ${sizes[*]}"
  [ "${sizes[0]}" = "${sizes[1]}" ] && [ "${sizes[1]}" = "${sizes[2]}" ] ||
    fail "the pages stand at other scales: ${sizes[*]}"

  xdotool windowsize --sync "$WINDOW" 900 1000 || fail "the window took no new size"
  wait_until "$E2E_TIMEOUT" _fitted_now || fail "after the resize page 3 stands at $(picture_size <<< "$(widgets galleryPicture)") in $(window_size)"
}

# field NAME: the value of NAME= in a listed widget's line.
field() {
  tr ' ' '\n' | sed -n "s/^$1=//p" | head -n1
}
# picture_size: "WxH" of a listed widget's line, from its box.
picture_size() {
  field box | awk -F, '{ print $3 "x" $4 }'
}
window_size() {
  xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p'
}
# _fitted WxH: 320 x 240 scaled to the window's whole width or height, within a pixel or two.
_fitted() {
  local w=${1%x*} h=${1#*x} geometry ww wh
  geometry=$(window_size)
  ww=${geometry%x*} wh=${geometry#*x}
  awk -v w="$w" -v h="$h" -v ww="$ww" -v wh="$wh" 'BEGIN {
    s = ww / 320; if (wh / 240 < s) s = wh / 240
    exit !((w - 320 * s) ^ 2 <= 4 && (h - 240 * s) ^ 2 <= 4) }'
}
_fitted_now() {
  local shown
  shown=$(widgets galleryPicture)
  [ "$(wc -l <<< "$shown")" -eq 1 ] && _fitted "$(picture_size <<< "$shown")"
}
wheel_to_album() {
  local i xy top bottom
  xy=$(at @idWriteMessage)
  top=$(( $(xdotool getwindowgeometry --shell "$WINDOW" | sed -n 's/^Y=//p') + 150 ))
  bottom=$(widgets @idWriteMessage | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^box=/) {
    split(substr($i, 5), b, ","); print b[2] - 20; exit } }')
  for i in $(seq 1 40); do
    # Listed is not yet seen: the timeline lays out a message beyond its edges before the wheel
    # brings it in, so the wheel turns on until an album (the showcase has two) stands whole
    # between the room's header and the input field.
    ALBUM_XY=$(_album_inside "$top" "$bottom")
    [ -n "$ALBUM_XY" ] && break
    # shellcheck disable=SC2086
    xdotool mousemove --sync $xy mousemove_relative -- 0 -200 click 4
    sleep 0.2
  done
  [ -n "$ALBUM_XY" ] || fail "no album whole in the window of \"$ROOM\": $(widgets messageAlbum)"
  # A list the wheel moved takes no click until the wheel has rested, as a user's hand leaves it.
  sleep 1
  ALBUM_XY=$(_album_inside "$top" "$bottom")
  [ -n "$ALBUM_XY" ] || fail "the album moved out of the window after the wheel: $(widgets messageAlbum)"
}
# _album_inside TOP BOTTOM: the middle of the first album standing whole between those heights.
_album_inside() {
  widgets messageAlbum | awk -v top="$1" -v bottom="$2" '{ for (i = 2; i <= NF; i++) if ($i ~ /^box=/) {
    split(substr($i, 5), b, ","); if (b[2] >= top && b[2] + b[4] <= bottom) { print int(b[1] + b[3] / 2), int(b[2] + b[4] / 2); exit } } }'
}
_title_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
open_tile() {
  local name=$1 room=$2 xy
  xy=$(at @idRowTitle "$name")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$room" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _widget_shown @idWriteMessage || fail "\"$name\" shows no input field"
}

e2e_main flow "$@"
