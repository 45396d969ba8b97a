#!/usr/bin/env bash
# ivan.petrov's home page shows the deck "Афиша" with the stand's first upcoming event on top; its
# "like" sends the like of that event; "Все" opens the poster, whose heart segment lists the event
# among the liked ones; back on the first segment, "Все 60" of "Культура и досуг" opens that
# category's list of 50 rows, and End brings its loading row into view, which asks for page 1.
source "$(dirname "$0")/lib.sh"

FIRST_ID=2091
FIRST_TITLE="Корпоративный турслёт"

flow() {
  stand_start
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home

  wait_until "$E2E_TIMEOUT" _widget_shown ZanthCardSwiper__title || fail "the home page shows no deck card"
  scroll_into_view ZanthCardSwiper__like
  wait_until "$E2E_TIMEOUT" _at_shown ZanthCardSwiper__title "$FIRST_TITLE" ||
    fail "the deck's top card is not the first upcoming event: $(widgets ZanthCardSwiper__title)"
  click_widget ZanthCardSwiper__like
  wait_until "$E2E_TIMEOUT" _liked "$FIRST_ID" || fail "the stand recorded no like of event $FIRST_ID: $(_saves)"

  scroll_into_view HomeActivitiesSection__all
  click_widget HomeActivitiesSection__all
  wait_location /services/poster-events
  wait_until "$E2E_TIMEOUT" _widget_shown PosterEventsPage__tabLiked || fail "the poster shows no heart segment"
  click_widget PosterEventsPage__tabLiked
  wait_until "$E2E_TIMEOUT" _widget_shown "PosterEvents__activity_$FIRST_ID" ||
    fail "the liked events do not list event $FIRST_ID"

  click_widget PosterEventsPage__tabAll
  wait_until "$E2E_TIMEOUT" _at_shown PosterEventsPage__all "Все 60" || fail "no \"Все 60\" link: $(widgets PosterEventsPage__all)"
  scroll_into_view PosterEventsPage__all "Все 60"
  click_at PosterEventsPage__all "Все 60"
  wait_log 'lumo\.router: location /services/poster-events/%D0%9A%D1%83%D0%BB%D1%8C%D1%82%D1%83%D1%80%D0%B0'
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "events", "section": "Культура и досуг"} and .pageInfo.page == 0 and .pageInfo.size == 50' ||
    fail "the category asked for no first page: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _rows 50 || fail "the category lists $(_row_count) rows"
  if _searched '.contentInfo.section == "Культура и досуг" and .pageInfo.page == 1'; then
    fail "the category asked for page 1 before its end came into view"
  fi
  local i
  FOCUS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
  for i in $(seq 1 20); do
    key Tab
    sleep 0.2
    _focused 'PosterEventsBySectionPage__scroll' && break
  done
  _focused 'PosterEventsBySectionPage__scroll' || fail "Tab never reached the category's list"
  key End
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo.section == "Культура и досуг" and .pageInfo.page == 1' ||
    fail "End asked for no second page: $(_bodies)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# scroll_into_view ID [TEXT]: the wheel turned over the page, several notches a step, until the
# widget stands inside the window (a tall home page puts the deck far below its top).
scroll_into_view() {
  local xy geometry top height moved=
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 30); do
    xy=$(at "$1" "${2:-}")
    [ -n "$xy" ] || fail "no $1 ${2:-} to bring into view"
    if [ "${xy#* }" -gt $((top + height - 40)) ]; then
      [ -n "$moved" ] || xdotool mousemove "${xy% *}" $((top + height / 2))
      moved=1
      xdotool click --repeat 4 --delay 40 5
      sleep 0.3
    elif [ "${xy#* }" -lt $((top + 80)) ]; then
      [ -n "$moved" ] || xdotool mousemove "${xy% *}" $((top + height / 2))
      moved=1
      xdotool click 4
      sleep 0.3
    else
      return 0
    fi
  done
  fail "$1 ${2:-} never came into the window (at $xy)"
}

_saves() {
  stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save" | jq -c '[.[] | .body]'
}
_liked() {
  stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save" |
    jq -e --arg id "$1" '[.[] | select(.method == "PUT") | .body | fromjson | select(.objId == $id and .type == "like_dislike")] | length == 1' >/dev/null
}
_bodies() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" | jq -c '[.[] | .body]'
}
_searched() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}
_row_count() {
  widgets PosterEventsBySectionPage__row | grep -c '^PosterEventsBySectionPage__row ' || true
}
_rows() {
  [ "$(_row_count)" -ge "$1" ]
}

e2e_main flow "$@"
