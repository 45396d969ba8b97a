#!/usr/bin/env bash
# "Архив переписки" of the showcase world (10,000 messages) opened and wheeled back over its
# timeline for WHEEL_SECONDS (25 by default, ten notches a second): the program's stall meter
# (lumo.stall, which logs the UI thread's stalls over 30 ms) gives each page of history its worst
# stall, from the page's request to the next one. The wheel reaches at least twice as far back as
# 1.12 messages a second would (a notch that scrolled the platform's step). The figures are printed,
# with the pages whose worst stall took 50 ms or more of the UI thread's own work: the pages, each
# page's worst stall, the oldest message shown and messages a second.
source "$(dirname "$0")/lib.sh"

ROOM_NAME="Архив переписки"
ROOM_MESSAGES=10000
WHEEL_SECONDS=${WHEEL_SECONDS:-25}
NOTCHES_A_SECOND=10
# Working time of the UI thread a page may take at most.
PAGE_RUN_MS=50
# What a notch reached before the wheel scrolled the platform's step: 224 messages in 200 s.
BEFORE_PER_SECOND=1.12
export E2E_LOGGING="lumo.stall.info=true"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  ROOM=$(room_id "$ROOM_NAME")
  [ -n "$ROOM" ] || fail "the showcase world lacks \"$ROOM_NAME\""
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  wait_log 'lumo\.stall: stall meter on'
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until 60 _tile_shown "$ROOM_NAME" || fail "no tile of \"$ROOM_NAME\""
  local xy
  xy=$(at @idRowTitle "$ROOM_NAME")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$ROOM" || fail "the tile did not open \"$ROOM_NAME\""
  wait_until "$E2E_TIMEOUT" _newest_shown || fail "\"$ROOM_NAME\" does not show its newest message: $(messages | tail -n3 | tr '\n' '|')"
  wheel_back
  report_pages
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_newest_shown() {
  messages | grep -qxF "Сообщение $ROOM_MESSAGES"
}

# The oldest "Сообщение N" on screen, as its N.
oldest_shown() {
  messages | sed -n 's/^Сообщение \([0-9]*\)$/\1/p' | sort -n | head -n1
}

# The room's history pages the program asked for, as "receivedMs" lines in order.
page_times() {
  requests /_matrix/client/v3/rooms/ |
    jq -r --arg local "$(sed 's/^!//; s/:.*//' <<< "$ROOM")" \
      'select((.path | contains($local)) and (.path | endswith("/messages"))) | .ms'
}

wheel_back() {
  local head field
  # Over the timeline: between the room's title and its input field, in the field's column.
  head=$(at @idChatName)
  field=$(at @idWriteMessage)
  if [ -z "$head" ] || [ -z "$field" ]; then fail "\"$ROOM_NAME\" shows no title or no input field"; fi
  xdotool mousemove --sync "${field% *}" $(((${head#* } + ${field#* }) / 2))
  STALLS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
  WHEEL_FROM=$(now_ms)
  xdotool click --repeat $((WHEEL_SECONDS * NOTCHES_A_SECOND)) --delay $((1000 / NOTCHES_A_SECOND)) 4
  WHEEL_TO=$(now_ms)
  # The page the last notches asked for is in and shown: no request for a second.
  local pages=-1 now
  for _ in $(seq 1 20); do
    now=$(page_times | wc -l)
    [ "$now" -eq "$pages" ] && break
    pages=$now
    sleep 1
  done
  OLDEST=$(oldest_shown)
  [ -n "$OLDEST" ] || fail "no message shows after the wheel: $(messages | head -n3 | tr '\n' '|')"
}

# The stalls logged since the wheel began, as "epoch-ms wall-ms cpu-ms" lines.
stalls() {
  tail -n +"$STALLS_FROM" "$MOBILE_LOG" |
    sed -n 's/^\([0-9-]*\) [0-9:.]* lumo\.stall: stall \([0-9]*\) ms at \([0-9:.]*\) cpu \([0-9]*\) ms.*/\1 \3 \2 \4/p' |
    while read -r day at wall cpu; do
      echo "$(TZ=UTC date -d "$day $at" +%s%3N) $wall $cpu"
    done
}

report_pages() {
  page_times > "$E2E_DIR/pages"
  stalls > "$E2E_DIR/stalls"
  local pages
  pages=$(wc -l < "$E2E_DIR/pages")
  [ "$pages" -gt 0 ] || fail "the wheel asked for no history page"
  # Each page's worst stall: those that began from its request until the next page's.
  local verdict
  verdict=$(awk -v limit="$PAGE_RUN_MS" '
    FNR == NR { at[++n] = $1; next }
    { for (i = n; i >= 1; i--) if ($1 >= at[i]) { if ($2 > wall[i]) { wall[i] = $2; cpu[i] = $3 } break } }
    END {
      over = 0; worst = 0; worstcpu = 0
      for (i = 1; i <= n; i++) {
        printf "e2e: page %d: worst stall %s\n", i, (i in wall) ? wall[i] " ms, " cpu[i] " ms of it working" : "under 30 ms"
        if ((i in cpu) && cpu[i] >= limit) over++
        if ((i in wall) && wall[i] > worst) { worst = wall[i]; worstcpu = cpu[i] }
      }
      printf "worst %d %d over %d\n", worst, worstcpu, over
    }' "$E2E_DIR/pages" "$E2E_DIR/stalls")
  grep '^e2e: page' <<< "$verdict"
  local worst worstcpu over
  read -r _ worst worstcpu _ over <<< "$(grep '^worst' <<< "$verdict")"
  local seconds reached
  seconds=$(((WHEEL_TO - WHEEL_FROM + 500) / 1000))
  reached=$((ROOM_MESSAGES - OLDEST))
  echo "e2e: $pages pages in ${seconds} s of wheeling; the oldest message shown is \"Сообщение $OLDEST\"," \
    "$reached messages back, $(awk -v r="$reached" -v s="$seconds" 'BEGIN { printf "%.1f", r / s }') a second;" \
    "the worst stall of any page $worst ms, $worstcpu ms of it working"
  # A figure, not a verdict: a loaded machine lengthens any stall, and the goal is kept by the
  # benchmark of a page landing in a long timeline.
  [ "$over" -eq 0 ] || echo "e2e: figure: $over pages held the UI thread working $PAGE_RUN_MS ms or more"
  local floor
  floor=$(awk -v s="$seconds" -v r="$BEFORE_PER_SECOND" 'BEGIN { printf "%d", 2 * r * s }')
  [ "$reached" -ge "$floor" ] || fail "the wheel reached $reached messages back in $seconds s, under $floor"
}

e2e_main flow "$@"
