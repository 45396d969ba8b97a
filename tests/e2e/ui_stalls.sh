#!/usr/bin/env bash
# Over the showcase world and 2,000 rooms more, the program's own stall meter (lumo.stall) reports
# the UI thread's longest stall while the user types in a room and three bursts of 500 messages
# over 200 rooms arrive, while the search's "Все" shows every found room, and through a start from
# the lock page to the filled room list. The figures are printed ("e2e: longest UI stall ..."), not
# judged: a timing on a shared machine is no pass or fail; the flow fails only when a step does.
source "$(dirname "$0")/lib.sh"

# Pinned in the showcase world: on top of the column, above the 2,000 newer rooms.
ROOM_NAME="Проект Альфа"
SENDER=pavel.kuznetsov@rf.lumo.test
ME=ivan.petrov@go.lumo.test
BURST_ROOMS=200
export E2E_LOGGING="lumo.stall.info=true"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  make_rooms
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  wait_log 'lumo\.stall: stall meter on'
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until 120 _tile_shown "$ROOM_NAME" || fail "no tile of \"$ROOM_NAME\""
  typing_through_bursts
  search_all
  lock_page_start
}

# 1,800 rooms of the user's own with a message each, and 200 that another member writes into.
make_rooms() {
  curl -sf --max-time 60 -X POST -H 'Content-Type: application/json' \
    -d "{\"user\": \"$ME\", \"rooms\": 1800, \"events\": 1}" "$STAND_URL/_stand/homeserver/generate" > /dev/null ||
    fail "the stand generated no rooms"
  python3 - "$STAND_URL" "$SENDER" "$ME" "$BURST_ROOMS" > "$E2E_DIR/burst-rooms" <<'EOF' || fail "the stand made no rooms for the bursts"
import http.client, json, sys, urllib.parse
url, sender, me, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
parts = urllib.parse.urlsplit(url)
connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=30)
for i in range(count):
    body = json.dumps({"creator": sender, "members": [me], "name": "Поток %d" % (i + 1)})
    connection.request("POST", "/_stand/homeserver/rooms", body, {"Content-Type": "application/json"})
    reply = connection.getresponse()
    data = reply.read()
    if reply.status != 200:
        sys.exit("room %d: HTTP %d %s" % (i, reply.status, data))
    print(json.loads(data)["room_id"])
EOF
}

# burst N: N messages from the other member spread over the burst rooms, sent back to back.
burst() {
  python3 - "$STAND_URL" "$SENDER" "$1" "$E2E_DIR/burst-rooms" <<'EOF' || fail "a burst did not reach the stand"
import http.client, json, sys, urllib.parse
url, sender, count, rooms_file = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
rooms = [line.strip() for line in open(rooms_file) if line.strip()]
parts = urllib.parse.urlsplit(url)
connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=30)
for i in range(count):
    body = json.dumps({"sender": sender, "roomId": rooms[i % len(rooms)], "type": "m.room.message",
                       "content": {"msgtype": "m.text", "body": "Сообщение потока %d" % i}})
    connection.request("POST", "/_stand/homeserver/send", body, {"Content-Type": "application/json"})
    reply = connection.getresponse()
    reply.read()
    if reply.status != 200:
        sys.exit("send %d: HTTP %d" % (i, reply.status))
EOF
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}

# mark_stalls: stalls logged from now on count for the next report.
mark_stalls() {
  STALLS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
}

# report_stalls WHAT: the longest stall the meter logged since the mark (it logs those over 30 ms).
# The meter also says how much of each stall the UI thread spent working (on a busy machine the
# rest is waiting for a core).
report_stalls() {
  local figures
  figures=$(tail -n +"${STALLS_FROM:-1}" "$MOBILE_LOG" |
    sed -n 's/.*lumo\.stall: stall \([0-9]*\) ms at [0-9:.]* cpu \([0-9]*\) ms.*/\1 \2/p' |
    sort -n | awk '{ n++; max = $1; cpu = $2 } END { printf "%d %d %d", max, cpu, n }')
  read -r longest cpu count <<< "$figures"
  echo "e2e: longest UI stall $1: $longest ms, $cpu ms of it working ($count stalls over 30 ms)"
}

# The user types into a room's field while three bursts of 500 messages over 200 rooms come in.
typing_through_bursts() {
  local xy syncs_then
  xy=$(at @idRowTitle "$ROOM_NAME")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _widget_shown @idWriteMessage || fail "\"$ROOM_NAME\" shows no input field"
  xy=$(at @idWriteMessage)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  mark_stalls
  local round
  for round in 1 2 3; do
    syncs_then=$(syncs | wc -l)
    burst 500
    xdotool type --delay 40 "typing through burst $round "
    # Two polls after the burst: the one it rides on has been applied.
    wait_syncs $((syncs_then + 2)) 60
  done
  report_stalls "typing through 3 bursts of 500 messages over $BURST_ROOMS rooms"
  key Escape
}

# The search over every room, then its "Все".
search_all() {
  wait_until "$E2E_TIMEOUT" _widget_shown @idSearchField || fail "no search field"
  click_widget @idSearchField
  mark_stalls
  slow_type "комната"
  wait_until 60 _found_rooms || fail "the search found no rooms: $(widgets searchSectionTitle | tr '\n' '|')"
  report_stalls "typing the search term over $(found_count) rooms"
  mark_stalls
  click_widget searchSectionToggle
  wait_until "$E2E_TIMEOUT" _toggle_is "Свернуть" || fail "\"Все\" did not expand the rooms"
  report_stalls "for the search's \"Все\" over $(found_count) rooms"
}
_found_rooms() {
  widgets searchSectionTitle | grep -q 'text=Чаты, группы, каналы ([0-9]*)'
}
found_count() {
  widgets searchSectionTitle | sed -n 's/.*text=Чаты, группы, каналы (\([0-9]*\)).*/\1/p' | head -n1
}
_toggle_is() {
  widgets searchSectionToggle | grep -q "text=$1\$"
}

# Closed and started again: the lock page, the PIN, the shell with its rooms from the cache.
lock_page_start() {
  local rooms
  rooms=$(stand_get /_stand/homeserver | jq '.rooms | length')
  mobile_close
  mobile_start
  # The whole run counts, its first turns included.
  STALLS_FROM=1
  unlock 13579
  reach_shell
  wait_until 60 _tile_shown "$ROOM_NAME" || fail "no tile of \"$ROOM_NAME\" after the restart"
  report_stalls "from the start at the lock page to the room list, $rooms rooms"
}

e2e_main flow "$@"
