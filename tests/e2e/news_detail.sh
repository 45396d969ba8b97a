#!/usr/bin/env bash
# ivan.petrov opens "Новости" and the item with a discussion: he likes it, comments on it (the
# comment goes to moderation and says so), goes back and shares the item into a room of his; the
# room's news card leads back to the item, and a story of the home page opens its viewer. The stand
# recorded the like, the new comment with its text and one news message in the room.
source "$(dirname "$0")/lib.sh"

ROOM_NAME="Новости отдела"
COMMENT="Отличные итоги"
DETAIL=/services/news/news-detail/1001

flow() {
  stand_start
  local room
  room=$(stand_room ivan.petrov@go.lumo.test "$ROOM_NAME" anna.sokolova@go.lumo.test)
  [ -n "$room" ] && [ "$room" != null ] || fail "the stand made no room"
  start_signed_in
  open_services
  open_tile "Новости"
  wait_location /services/news
  wait_until "$E2E_TIMEOUT" _widget_shown NewsItem || fail "the feed shows no card"
  _card_into_view "Итоги квартала"
  click_at NewsItemTitle "Итоги квартала"
  wait_location "$DETAIL"

  wait_until "$E2E_TIMEOUT" _widget_shown like || fail "the item shows no like button"
  _wheel_to like
  click_widget like
  wait_until "$E2E_TIMEOUT" _saved like || fail "the like reached no stand"

  _wheel_to commentLink
  sleep 0.3
  click_widget commentLink
  wait_location "$DETAIL/news-item-comments"
  wait_until "$E2E_TIMEOUT" _widget_shown NewsCommentField || fail "the discussion shows no field"
  click_widget NewsCommentField
  # The first letter typed before the field holds the keyboard would go to the page.
  wait_focus NewsCommentField
  slow_type "$COMMENT"
  # xdotool is done once the keys are sent, not once the program has read them: the send button
  # shows from the first letter, and a click at once could send the comment without its last.
  wait_until "$E2E_TIMEOUT" _focused_holds "$COMMENT" || fail "the field never held the typed comment"
  wait_until "$E2E_TIMEOUT" _send_enabled || fail "the typed comment left the send button off"
  click_widget NewsCommentSend
  wait_until "$E2E_TIMEOUT" _at_shown @idGreyModalTitle "Комментарий на модерации" ||
    fail "the comment was not announced as under moderation"
  wait_until "$E2E_TIMEOUT" _comment_added || fail "the stand holds no new comment \"$COMMENT\""

  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _back_to "$DETAIL" || fail "the back button left the discussion for no item"
  wait_until "$E2E_TIMEOUT" _widget_shown share || fail "the item shows no share button"
  _wheel_to share
  click_widget share
  wait_until "$E2E_TIMEOUT" _widget_shown ActionsPopupEntry-0 || fail "sharing offered nothing"
  click_settled ActionsPopupEntry-0
  wait_until "$E2E_TIMEOUT" _at_shown @idRoomPickerTitle "$ROOM_NAME" || fail "the picker lists no \"$ROOM_NAME\""
  click_settled @idRoomPickerTitle "$ROOM_NAME"
  wait_until "$E2E_TIMEOUT" _widget_shown @idRoomPickerAction || fail "the picker offers no send"
  click_widget @idRoomPickerAction
  wait_until "$E2E_TIMEOUT" _news_held || fail "the room holds no news message"

  route_command "go /messenger/room/${room//:/--}"
  wait_location "/messenger/room/${room//:/--}"
  wait_until "$E2E_TIMEOUT" _widget_shown @idMSGCardButton || fail "the room shows no news card"
  click_widget @idMSGCardButton
  wait_location "$DETAIL"

  click_widget @idMainMenuHomeBtn
  wait_location /home
  wait_until "$E2E_TIMEOUT" _widget_shown StorySmall-17 || fail "the home page shows no story"
  click_widget StorySmall-17
  wait_until "$E2E_TIMEOUT" _seen_prefix /home/stories/ || fail "the story opened no viewer: $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _widget_shown StoryPagedView || fail "the viewer shows no slides"
  click_widget StoriesPageClose
  wait_log 'lumo\.router: back to /home$'

  [ "$(_news_count)" = 1 ] || fail "the room holds $(_news_count) news messages"
}

# _card_into_view TITLE: the wheel over the feed until the card's title stands near the list's middle,
# clear of the stories strip and the window's edge.
_card_into_view() {
  local list i title middle
  list=$(at NewsList)
  middle=${list#* }
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 60); do
    title=$(at NewsItemTitle "$1")
    if [ -n "$title" ]; then
      [ "${title#* }" -lt $((middle - 150)) ] && xdotool click 4
      [ "${title#* }" -gt $((middle + 150)) ] && xdotool click 5
      if [ "${title#* }" -ge $((middle - 150)) ] && [ "${title#* }" -le $((middle + 150)) ]; then
        sleep 0.5
        return 0
      fi
    else
      xdotool click 5
    fi
    sleep 0.15
  done
  fail "the feed shows no card \"$1\" near its middle"
}
# _wheel_to ID: the wheel turned over the page's middle, the pointer parked there once, until the
# widget stands inside the window.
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
_saved() {
  stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save" |
    jq -e --arg t "$1" '[.[] | .body | fromjson | select(.type == $t or .subtype == $t)] | length >= 1' >/dev/null
}
_send_enabled() {
  widgets NewsCommentSend | grep -q .
}
_comment_added() {
  stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/history/add" |
    jq -e --arg t "$COMMENT" '[.[] | .body | fromjson | select(.text == $t)] | length == 1' >/dev/null
}
_news_count() {
  local room
  room=$(room_id "$ROOM_NAME")
  stand_get "/_stand/homeserver/rooms/${room//:/%3A}" | jq '[.. | objects | select(.msgtype? == "m.news_message")] | length'
}
_news_held() {
  [ "$(_news_count)" -ge 1 ]
}
_back_to() {
  grep -q "lumo\.router: back to $1\$" "$MOBILE_LOG"
}
_seen_prefix() {
  locations | grep -q "^$1"
}

e2e_main flow "$@"
