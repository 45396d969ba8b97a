#!/usr/bin/env bash
# With the room open, another member posts messages that are hard to show: a poll of 10,000
# answers, 100 KB of text and a storm of 2,000 mentions, each followed by a plain message. Each
# plain message shows after its heavy one, and the program's own stall meter (lumo.stall) reports
# the UI thread's longest stall from each post to its plain message shown. The figures are printed
# ("e2e: longest UI stall ..."), not judged: a timing on a shared machine is no pass or fail (the
# goal is bench/chat_bench's BM_HeavyMessageArrives); the flow fails only when a step does.
source "$(dirname "$0")/lib.sh"

SENDER=anna.sokolova@go.lumo.test
export E2E_LOGGING="lumo.stall.info=true"

flow() {
  stand_start
  local room
  room=$(stand_room "$SENDER" "Проектная группа" ivan.petrov@go.lumo.test)
  start_signed_in
  after sync first_sync
  wait_log 'lumo\.stall: stall meter on'
  open_room "Проектная группа" "$room"

  post_heavy "$room" "a poll of 10,000 answers" "после опроса" "$(jq -nc --arg r "$room" --arg s "$SENDER" '{
      sender: $s, roomId: $r, type: "m.poll.start", content: {text: "Куда едем?", "poll.start": {
        question: {text: "Куда едем?"}, kind: "poll.disclosed", max_selections: 1,
        answers: [range(10000) | {id: "a\(.)", text: "Ответ номер \(.)"}]}}}')"
  post_heavy "$room" "100 KB of text" "после длинного текста" "$(jq -nc --arg r "$room" --arg s "$SENDER" '{
      sender: $s, roomId: $r, type: "m.room.message", content: {msgtype: "m.text", body:
        ([range(1400) | "Сегодня в **\(.)** часов встреча по проекту, подробности на https://portal.example/\(.)."]
         | join(" "))}}')"
  post_heavy "$room" "2,000 mentions" "после упоминаний" "$(jq -nc --arg r "$room" --arg s "$SENDER" '{
      sender: $s, roomId: $r, type: "m.room.message", content: {msgtype: "m.text",
        body: ([range(2000) | "@user\(.):lumo.test(Сотрудник \(.))"] | join(" ")),
        "m.mentions": {user_ids: [range(2000) | "@user\(.):lumo.test"]}}}')"
  mobile_close
  after quit clean_exit
}

# post_heavy ROOM WHAT AFTER EVENT: EVENT posted to the open room, then the plain message AFTER;
# the longest stall until AFTER shows is reported for WHAT.
post_heavy() {
  mark_stalls
  # Through a file: an event this large is more than one argument of a command may hold.
  printf '%s' "$4" > "$E2E_DIR/heavy.json"
  curl -sf --max-time 30 -X POST -H 'Content-Type: application/json' --data-binary @"$E2E_DIR/heavy.json" \
    "$STAND_URL/_stand/homeserver/send" > /dev/null || fail "the stand did not take $2"
  stand_send "$SENDER" "$1" "$3" > /dev/null
  wait_until "$E2E_TIMEOUT" _shown_last "$3" || fail "\"$3\" never showed after $2: $(messages | tail -n 3 | cut -c1-80 | tr '\n' '|')"
  report_stalls "from $2 posted to the plain message after it shown"
}
_shown_last() {
  [ "$(messages | tail -n 1)" = "$1" ]
}

# mark_stalls: stalls logged from now on count for the next report.
mark_stalls() {
  STALLS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
}

# report_stalls WHAT: the longest stall the meter logged since the mark (it logs those over 30 ms),
# and how much of it the UI thread spent working (on a busy machine the rest is waiting for a core).
report_stalls() {
  local figures longest cpu count
  figures=$(tail -n +"${STALLS_FROM:-1}" "$MOBILE_LOG" |
    sed -n 's/.*lumo\.stall: stall \([0-9]*\) ms at [0-9:.]* cpu \([0-9]*\) ms.*/\1 \2/p' |
    sort -n | awk '{ n++; max = $1; cpu = $2 } END { printf "%d %d %d", max, cpu, n }')
  read -r longest cpu count <<< "$figures"
  echo "e2e: longest UI stall $1: $longest ms, $cpu ms of it working ($count stalls over 30 ms)"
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
