#!/usr/bin/env bash
# Over the showcase world, a message another user sends moves its room to the top of the home
# column (under the pinned rooms) with its text, and raises the tile's counter and its folder tab's
# counter by one, with the next poll; a click on the tile opens the room.
source "$(dirname "$0")/lib.sh"

ROOM_NAME="Отдел разработки"
SENDER=pavel.kuznetsov@rf.lumo.test
FOLDER="Работа"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM_NAME")
  [ -n "$room" ] || fail "no room \"$ROOM_NAME\" in the showcase world"
  start_signed_in
  wait_until "$E2E_TIMEOUT" _tile_shown "$ROOM_NAME" || fail "no tile of \"$ROOM_NAME\": $(tiles)"
  message_lifts_the_room "$room"
  click_opens_the_room "$room"
}

# tiles: the room list's tiles top down, as "y<TAB>title<TAB>last line<TAB>counter<TAB>x<TAB>pinned".
tiles() {
  widgets | awk '
    { id = $1; holder = ""; at = ""; text = ""
      for (i = 2; i <= NF; i++) {
        if ($i ~ /^in=/) holder = substr($i, 4)
        else if ($i ~ /^at=/) at = substr($i, 4)
        else if ($i ~ /^text=/) { text = substr($0, index($0, "text=") + 5); break }
      }
      split(at, xy, ",")
      if (id == "@idRowTitle") { title[holder] = text; y[holder] = xy[2]; x[holder] = xy[1] }
      else if (id == "@idRowLastMessage" || id == "@idRowSummary") line[holder] = text
      else if (id == "@idRowCounter") counter[holder] = text
      else if (id == "@idRowAttache") pinned[holder] = 1
    }
    END { for (h in title) printf "%d\t%s\t%s\t%s\t%d\t%d\n", y[h], title[h], line[h], counter[h], x[h], pinned[h] }' |
    sort -n
}

# tab_counter NAME: the counter on the folder tab of that name; empty without one.
tab_counter() {
  widgets | awk -v want="name=${1// /_}" '
    $1 == "@idFolderTabs" && $0 ~ (" " want " ") { tab = substr($2, 4) }
    $1 == "@idTabCounter" { split($3, h, "="); text = substr($0, index($0, "text=") + 5); counter[h[2]] = text }
    END { if (tab != "") print counter[tab] }'
}

_tile_shown() {
  tiles | cut -f2 | grep -qxF "$1"
}

message_lifts_the_room() {
  local room=$1
  local text="Сборка 3.2.1 готова к проверке"
  local before_tile before_tab
  before_tile=$(tiles | awk -F'\t' -v n="$ROOM_NAME" '$2 == n { print $4 }')
  before_tab=$(tab_counter "$FOLDER")
  [ "$(first_unpinned | cut -f2)" != "$ROOM_NAME" ] || fail "\"$ROOM_NAME\" is on top before any message"
  stand_send "$SENDER" "$room" "$text" > /dev/null
  local syncs_then
  syncs_then=$(syncs | wc -l)
  # One poll period: the sync the message rides on, once applied.
  wait_until 3 _on_top "$text" "$((${before_tile:-0} + 1))" ||
    fail "the room did not come on top with its message and counter $((${before_tile:-0} + 1)) (before: ${before_tile:-none}; $(syncs | wc -l) syncs, $syncs_then then): $(tiles | head -n3 | tr '\t\n' '| ')"
  local after_tab
  after_tab=$(tab_counter "$FOLDER")
  [ "${after_tab:-0}" -eq $((${before_tab:-0} + 1)) ] ||
    fail "the \"$FOLDER\" tab's counter went from ${before_tab:-none} to ${after_tab:-none}"
}

first_unpinned() {
  tiles | awk -F'\t' '$6 == 0' | head -n1
}
_on_top() {
  local top
  top=$(first_unpinned)
  [ "$(cut -f2 <<< "$top")" = "$ROOM_NAME" ] && [ "$(cut -f3 <<< "$top")" = "$1" ] &&
    [ "$(cut -f4 <<< "$top")" = "$2" ]
}

click_opens_the_room() {
  local room=$1
  local top
  top=$(tiles | awk -F'\t' -v n="$ROOM_NAME" '$2 == n')
  [ -n "$top" ] || fail "no tile of \"$ROOM_NAME\" to click"
  xdotool mousemove --sync "$(cut -f5 <<< "$top")" "$(cut -f1 <<< "$top")" click 1
  wait_until "$E2E_TIMEOUT" _room_shown "$room" ||
    fail "the click did not open the room: $(locations | tail -n 3 | tr '\n' ' ')"
}
_room_shown() {
  # Room paths write the id's ":" as "--".
  locations | grep -qxF "/messenger/room/${1//:/--}"
}

e2e_main flow "$@"
