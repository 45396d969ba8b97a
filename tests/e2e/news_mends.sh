#!/usr/bin/env bash
# ivan.petrov opens "Новости": the strip asks its first stories page alone, and its second once the
# wheel turns it to its end. A wheel flick from the feed's middle up to its top reloads nothing; a
# turn at the top after a rest refreshes once. A refresh the stand answers 500 twice keeps the cards
# and the strip under "Произошла ошибка". "РФ" → "Новые маршруты доставки": the star turns green with
# the save, and back with the delete; opened again it shows the last mark. In its discussion, empty
# until now, a click on the send button while it is off leaves the typing in the field, and the
# first comment turns the headline into "Начало обсуждения".
source "$(dirname "$0")/lib.sh"

SEARCH=/lumo-cms/api/v1/content/search
EVENTS=/lumo-history-comments-backend/api/v1/events
TITLE="Новые маршруты доставки"
COMMENT="Hello"
GREEN="66 171 68"

flow() {
  stand_start
  start_signed_in
  open_services
  # The home page's strip asked its own stories before.
  STORIES_BEFORE=$(_story_count)
  open_tile "Новости"
  wait_location /services/news
  wait_until "$E2E_TIMEOUT" _widget_shown StorySmall-17 || fail "the strip shows no story"
  wait_until "$E2E_TIMEOUT" _widget_shown NewsItem || fail "the feed shows no card"
  # Nothing more to come: a strip that pages by itself would have asked by now.
  sleep 2
  [ "$(_story_pages)" = "0" ] || fail "the strip asked the stories pages $(_story_pages) on opening"
  _strip_to_its_end

  _flick_reloads_nothing
  _failed_refresh_keeps_the_feed

  # Back up to the tabs, then "РФ" and the item.
  local strip tabs
  strip=$(at ListOfStories)
  for _ in $(seq 1 80); do
    tabs=$(at NewsTab-РФ)
    [ -n "$tabs" ] && [ "${tabs#* }" -gt $((${strip#* } + 80)) ] && break
    xdotool click 4
    sleep 0.1
  done
  sleep 1.2
  click_widget NewsTab-РФ
  wait_until "$E2E_TIMEOUT" _card_shown "$TITLE" || fail "\"РФ\" shows no \"$TITLE\""
  sleep 0.5
  click_at NewsItemTitle "$TITLE"
  wait_location /services/news/news-detail/1023
  _star_tells_the_truth

  _wheel_to commentLink
  click_widget commentLink
  wait_location /services/news/news-detail/1023/news-item-comments
  _first_comment
  no_crash_in_log
}

_strip_to_its_end() {
  local xy
  xy=$(at ListOfStories)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy
  for _ in $(seq 1 80); do
    [ "$(_story_pages)" = "0,1" ] && return 0
    xdotool click 7
    sleep 0.1
  done
  fail "the strip's end asked the stories pages $(_story_pages)"
}

_flick_reloads_nothing() {
  local list before
  list=$(at NewsList)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  xdotool click --repeat 12 --delay 80 5
  sleep 1.2
  before=$(_feed_firsts)
  # Fast, as a flick: past the top and on there.
  xdotool click --repeat 40 --delay 25 4
  sleep 1.5
  [ "$(_feed_firsts)" = "$before" ] || fail "the flick to the top reloaded the feed ($before, then $(_feed_firsts))"
  # Rested at the top: one turn refreshes.
  xdotool click 4
  wait_until "$E2E_TIMEOUT" _feed_firsts_above "$before" || fail "a turn at the top after a rest refreshed nothing"
  sleep 1.5
  [ "$(_feed_firsts)" = $((before + 1)) ] || fail "one turn refreshed $(( $(_feed_firsts) - before )) times"
}

_failed_refresh_keeps_the_feed() {
  local cards
  cards=$(widgets NewsItem | grep -c . || true)
  stand_post /_stand/script "{\"method\": \"POST\", \"path\": \"$SEARCH\", \"status\": 500, \"times\": 2,
    \"json\": {\"success\": false, \"errors\": []}}" > /dev/null || fail "the stand took no script"
  # The wheel refreshed at the top just now: down and back up, a rest, and a turn pulls again.
  xdotool click --repeat 3 --delay 200 5
  xdotool click --repeat 6 --delay 200 4
  sleep 1.2
  xdotool click 4
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Произошла ошибка" || fail "the failed refresh said nothing"
  _widget_shown StorySmall-17 || fail "the failed refresh emptied the strip"
  [ "$(widgets NewsItem | grep -c . || true)" -ge "$cards" ] || fail "the failed refresh took cards away"
  ! _widget_shown NewsEmpty || fail "the failed refresh reads as no news"
  click_widget @idModalBtn
  wait_until "$E2E_TIMEOUT" _dialog_gone || fail "the dialog stayed"
}

_star_tells_the_truth() {
  wait_until "$E2E_TIMEOUT" _widget_shown favourite || fail "the item shows no star"
  _wheel_to favourite
  _star_green && fail "the star is green before any click"
  click_widget favourite
  wait_until "$E2E_TIMEOUT" _favourite_events save 1 || fail "the star saved nothing"
  wait_until "$E2E_TIMEOUT" _star_green || fail "the star stayed black after the save"
  sleep 0.7
  click_widget favourite
  wait_until "$E2E_TIMEOUT" _favourite_events delete 1 || fail "the second click deleted nothing"
  wait_until "$E2E_TIMEOUT" _star_black || fail "the star stayed green after the delete"
  [ "$(_favourite_count save)" = 1 ] || fail "the stand saw $(_favourite_count save) saves"

  # Opened again: the last mark, and a third click saves again.
  key Escape
  wait_until "$E2E_TIMEOUT" _back_to /services/news || fail "Escape left the item for no feed"
  sleep 0.5
  click_at NewsItemTitle "$TITLE"
  wait_location /services/news/news-detail/1023
  wait_until "$E2E_TIMEOUT" _widget_shown favourite || fail "the item shows no star"
  _wheel_to favourite
  sleep 0.5
  _star_black || fail "opened again, the star shows the mark taken back"
}

_first_comment() {
  wait_until "$E2E_TIMEOUT" _at_shown NewsCommentsHeadline "Комментариев пока нет" ||
    fail "the empty discussion says $(widgets NewsCommentsHeadline | sed 's/.*text=//')"
  click_widget NewsCommentField
  wait_focus NewsCommentField
  # The send button, off while the field is empty.
  click_widget NewsCommentSend
  sleep 0.3
  type_text "$COMMENT"
  wait_until "$E2E_TIMEOUT" _focused_holds "$COMMENT" || fail "the typing after the press went nowhere: $(focused_text)"
  click_widget NewsCommentSend
  wait_until "$E2E_TIMEOUT" _at_shown @idGreyModalTitle "Комментарий на модерации" ||
    fail "the comment was not announced as under moderation"
  wait_until "$E2E_TIMEOUT" _at_shown NewsCommentsHeadline "Начало обсуждения" ||
    fail "the first comment left the headline at $(widgets NewsCommentsHeadline | sed 's/.*text=//')"
}

# The stories pages the news page's strip asked.
_story_pages() {
  stand_get "/_stand/requests?path=$SEARCH" |
    jq -r --argjson from "$STORIES_BEFORE" '[.[] | .body | fromjson | select(.contentInfo.type == "stories")] | .[$from:] |
      map(.pageInfo.page | tostring) | join(",")'
}
_story_count() {
  stand_get "/_stand/requests?path=$SEARCH" | jq -r '[.[] | .body | fromjson | select(.contentInfo.type == "stories")] | length'
}
# The feed's first pages of "ГО" the stand saw.
_feed_firsts() {
  stand_get "/_stand/requests?path=$SEARCH" |
    jq -r '[.[] | .body | fromjson | select(.contentInfo.section == "ГО" and .pageInfo.page == 0)] | length'
}
_feed_firsts_above() {
  [ "$(_feed_firsts)" -gt "$1" ]
}
_back_to() {
  grep -q "lumo\.router: back to $1\$" "$MOBILE_LOG"
}
_card_shown() {
  widgets NewsItem | grep -qF "$1"
}
_dialog_gone() {
  ! _widget_shown @idModalBtn
}
_favourite_count() {
  stand_get "/_stand/requests?path=$EVENTS/$1" |
    jq -r '[.[] | .body | fromjson | select(.type == "favourites")] | length'
}
_favourite_events() {
  [ "$(_favourite_count "$1")" -ge "$2" ]
}
# _star_green: the star's outline in the brand green on a shot of the screen.
_star_green() {
  [ "$(_star_green_pixels)" -ge 15 ]
}
_star_black() {
  [ "$(_star_green_pixels)" -lt 3 ]
}
_star_green_pixels() {
  local xy
  xy=$(at favourite)
  [ -n "$xy" ] || { echo 0; return; }
  # The pointer off the star: it would hide most of the outline.
  xdotool mousemove --sync $((${xy% *} + 200)) "${xy#* }"
  gst-launch-1.0 -q ximagesrc num-buffers=1 ! videoconvert ! video/x-raw,format=RGB ! \
    filesink location="$E2E_DIR/shot.rgb" > /dev/null 2>&1 || { echo 0; return; }
  python3 - "$E2E_DIR/shot.rgb" "${xy% *}" "${xy#* }" "$GREEN" <<'PY'
import sys
shot = open(sys.argv[1], "rb").read()
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
green = tuple(int(v) for v in sys.argv[4].split())
width = 1280
count = 0
for y in range(y0 - 12, y0 + 13):
    for x in range(x0 - 12, x0 + 13):
        i = (y * width + x) * 3
        if 0 <= i < len(shot) - 2 and all(abs(a - b) <= 12 for a, b in zip(shot[i:i + 3], green)):
            count += 1
print(count)
PY
}
# _wheel_to ID: the wheel over the page's middle until the widget stands inside the window.
_wheel_to() {
  local geometry top height xy
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  xy=$(at "$1")
  [ -n "$xy" ] || fail "no $1 to bring into view"
  xdotool mousemove --sync "${xy% *}" $((top + height / 2))
  for _ in $(seq 60); do
    xy=$(at "$1")
    [ -n "$xy" ] || fail "no $1 to bring into view"
    [ "${xy#* }" -gt $((top + 40)) ] && [ "${xy#* }" -lt $((top + height - 40)) ] && { sleep 0.3; return 0; }
    xdotool click 5
    sleep 0.15
  done
  fail "$1 never came into the window (at $xy)"
}

e2e_main flow "$@"
