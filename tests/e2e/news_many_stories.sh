#!/usr/bin/env bash
# The content search answers every search of stories with all of 14,000 at once, some 35 MB (a
# server that ignores the page size): the home page's at the start, and the news page's. ivan.petrov
# opens the news from the services grid: the strip shows its first tiles but makes none far out of
# view, and the wheel to the right over it brings later ones and lets the first ones go. The
# program's stall meter (lumo.stall) gives the UI thread's longest stall through the start and
# through the news page's own load; the figures are printed, not judged: a timing on a shared
# machine is no pass or fail.
source "$(dirname "$0")/lib.sh"

STORIES=14000
FIRST=100001
export E2E_LOGGING="lumo.stall.info=true"

flow() {
  stand_start
  # Each story a copy of the fixtures' first one, under an id and a title of its own.
  jq -c --argjson n "$STORIES" --argjson first "$FIRST" \
    '.stories[0] as $s | [range(0; $n) | $s + {id: ($first + .), title: "История \(. + 1)"}]' \
    "$E2E_ROOT/teststand/fixtures/content/items.json" > "$E2E_DIR/stories.json" || fail "no stories made"
  curl -sf --max-time 60 -X PUT -H 'Content-Type: application/json' --data-binary @"$E2E_DIR/stories.json" \
    "$STAND_URL/_stand/content/stories" > /dev/null || fail "the stand took no stories"
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' -d '{"types": ["stories"]}' \
    "$STAND_URL/_stand/content/whole-pages" > /dev/null || fail "the stand kept to the page size"
  start_signed_in
  wait_until 120 _stories_loaded 1 || fail "the home page's stories never came"
  report_stalls "from the start to the home page's $STORIES stories"
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Новости\""
  mark_stalls
  local tile
  tile=$(at @idServicesCard "Новости")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $tile click 1
  wait_location /services/news
  wait_until 120 _stories_loaded 2 || fail "the news page's stories never came"
  wait_until "$E2E_TIMEOUT" _widget_shown "StorySmall-$FIRST" || fail "the strip shows no first story"
  report_stalls "from \"Новости\" through the news page's load of $STORIES stories"
  ! _widget_shown "StorySmall-$((FIRST + 60))" || fail "the strip made the tile of the 61st story, far out of view"

  # The wheel to the right over the strip: later stories come into view, the first ones go.
  local strip i
  strip=$(at ListOfStories)
  [ -n "$strip" ] || fail "no stories strip"
  # shellcheck disable=SC2086
  pointer_to $strip
  for i in $(seq 1 40); do
    xdotool click 7
  done
  wait_until "$E2E_TIMEOUT" _widget_shown "StorySmall-$((FIRST + 20))" || fail "the wheel brought the 21st story into no view"
  wait_until "$E2E_TIMEOUT" _first_gone || fail "the first story's tile stayed made far out of view"
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _stories_loaded N: the program read N replies of the stories' search.
_stories_loaded() {
  [ "$(grep -c 'Операция "Загрузка истории" выполнена' "$MOBILE_LOG" || true)" -ge "$1" ]
}
_first_gone() {
  ! _widget_shown "StorySmall-$FIRST"
}
_tile_shown() {
  widgets | grep -o '^StorySmall-[0-9]*' | sed 's/StorySmall-//' | awk -v past=$((FIRST + 20)) '$1 > past { found = 1 } END { exit !found }'
}
_tile_shown() {
  [ -n "$(at @idServicesCard "Новости")" ]
}

mark_stalls() {
  STALLS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
}
# report_stalls WHAT: the longest stall the meter logged since the mark (it logs those over 30 ms).
report_stalls() {
  local figures longest cpu count
  figures=$(tail -n +"${STALLS_FROM:-1}" "$MOBILE_LOG" |
    sed -n 's/.*lumo\.stall: stall \([0-9]*\) ms at [0-9:.]* cpu \([0-9]*\) ms.*/\1 \2/p' |
    sort -n | awk '{ n++; max = $1; cpu = $2 } END { printf "%d %d %d", max, cpu, n }')
  read -r longest cpu count <<< "$figures"
  echo "e2e: longest UI stall $1: $longest ms, $cpu ms of it working ($count stalls over 30 ms)"
}

e2e_main flow "$@"
