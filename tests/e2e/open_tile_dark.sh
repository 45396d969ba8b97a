#!/usr/bin/env bash
# "Всегда темная" chosen on the theme page, then "Проект Альфа" opened by a click on its tile: the
# tile's title and last line read at their ratio on its fill (the window's own contrast check), as
# they do in the light theme.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  start_signed_in
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  tile_reads light

  route_command "go /home/profile/settings/theme-settings"
  wait_location /home/profile/settings/theme-settings
  wait_until "$E2E_TIMEOUT" _widget_shown ThemeDarkRow || fail "the theme page shows no \"Всегда темная\""
  click_widget ThemeDarkRow
  route_command "go /messenger"
  wait_location /messenger
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\" in the dark theme"
  open_tile "$ROOM" "$room"
  tile_reads dark
}

# tile_reads THEME: the window drawn in THEME, and none of the open tile's texts (its title, its
# last line "Вы" "Отлично, начинаем") under its ratio.
tile_reads() {
  local listed theme found
  listed=$(low_contrast)
  theme=$(sed -n 's/^end theme=//p' <<< "$listed")
  [ "$theme" = "$1" ] || fail "the window is drawn in the ${theme:-unknown} theme, not the $1 one"
  found=$(grep -E " text=($ROOM|Отлично, начинаем|Вы)$" <<< "$listed" || true)
  [ -z "$found" ] || fail "the open tile does not read in the $1 theme: $(tr '\n' ';' <<< "$found")"
  echo "e2e: the open tile reads in the $1 theme"
}

low_contrast() {
  local before
  before=$(grep -c 'lumo\.debug\.routes: contrast end' "$MOBILE_LOG" || true)
  route_command contrast
  wait_until 10 _contrast_dumped "$before" || fail "the program never listed its contrast"
  awk -v n="$before" '/lumo\.debug\.routes: contrast end/ { if (seen++ == n) { sub(/.*lumo\.debug\.routes: contrast /, ""); print }; next }
    seen == n && /lumo\.debug\.routes: contrast / { sub(/.*lumo\.debug\.routes: contrast /, ""); print }' "$MOBILE_LOG"
}
_contrast_dumped() {
  [ "$(grep -c 'lumo\.debug\.routes: contrast end' "$MOBILE_LOG" || true)" -gt "$1" ]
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
