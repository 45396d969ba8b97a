#!/usr/bin/env bash
# ivan.petrov makes a news item a favourite on its page; "Избранное" → "Новости" then shows its
# card 24 in from either side of the tab, its frame whole (a card as wide as the tab had its right
# edge under the tab's edge). The stand recorded the favourite.
source "$(dirname "$0")/lib.sh"

DETAIL=/services/news/news-detail/1001
SAVE=/lumo-history-comments-backend/api/v1/events/save

flow() {
  stand_start
  start_signed_in
  route_command "go $DETAIL"
  wait_location "$DETAIL"
  wait_until "$E2E_TIMEOUT" _widget_shown favourite || fail "the item shows no favourite button"
  click_widget favourite
  wait_requests "$SAVE" 1 || fail "the favourite reached no stand"

  route_command "go /home/profile/favorites/news"
  wait_location /home/profile/favorites/news
  wait_until "$E2E_TIMEOUT" _widget_shown NewsItem || fail "the favourites show no news card"
  local tab card
  tab=$(_box FavoritesTab-news)
  card=$(_box NewsItem)
  [ -n "$tab" ] && [ -n "$card" ] || fail "no box of the tab ($tab) or the card ($card)"
  local tx tw cx cw
  IFS=, read -r tx _ tw _ <<< "$tab"
  IFS=, read -r cx _ cw _ <<< "$card"
  echo "e2e: the tab at $tab, the card at $card"
  [ "$((cx - tx))" -ge 24 ] || fail "the card stands $((cx - tx)) px from the tab's left"
  [ "$((tx + tw - cx - cw))" -ge 24 ] || fail "the card stands $((tx + tw - cx - cw)) px from the tab's right"
}

# _box NAME: "x,y,w,h" of the first shown widget of that name.
_box() {
  widgets "$1" | awk -v id="$1" '!found && $1 == id { for (i = 2; i <= NF; i++) if ($i ~ /^box=/) { print substr($i, 5); found = 1 } }'
}

e2e_main flow "$@"
