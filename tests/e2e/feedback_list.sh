#!/usr/bin/env bash
# ivan.petrov's letters to the app's team as he reads them: the profile's "Написать нам" lists his
# feedback from the stand, newest first, each card with its title, status and topic; a card opens its
# detail with the same status, and the back button leads to the list again, where the floating button
# opens the form.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in

  route_command "go /home/profile"
  wait_until "$E2E_TIMEOUT" _widget_shown ProfileWriteToUsRow || fail "the profile shows no \"Написать нам\""
  click_settled ProfileWriteToUsRow
  wait_until "$E2E_TIMEOUT" _reached '/home/profile/feed-back' || fail "\"Написать нам\" did not open the feedback"
  wait_until "$E2E_TIMEOUT" _widget_shown Feedback__card || fail "the feedback lists no card"
  local first status
  first=$(widgets Feedback__card | sed -n '1s/.* name=\([^ ]*\) .*/\1/p')
  [ -n "$first" ] || fail "the first card has no name: $(widgets Feedback__card)"
  # "title, status, topic, date"
  status=$(cut -d, -f2 <<< "$first" | sed 's/^_//')
  _newest_first || fail "the cards are not newest first: $(widgets Feedback__card)"
  local listed
  listed=$(stand_get "/_stand/requests?path=/lumo-requests/api/v1/request/list" |
    jq -c '[.[] | .body | fromjson | select(.filters | any(.field == "claimType" and (.value == "FEEDBACK" or ((.values // []) | index("FEEDBACK")))))] | length')
  [ "$listed" -ge 1 ] || fail "the list never asked the stand for the feedback"

  click_settled Feedback__card
  wait_until "$E2E_TIMEOUT" _location_has '/home/profile/feed-back/feedback-detail' ||
    fail "the card did not open its detail: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _widget_shown FeedbackDetailPage__content || fail "the detail shows nothing"
  wait_until "$E2E_TIMEOUT" _tag_reads "$status" || fail "the detail's tag is not \"$status\": $(widgets FeedbackStatusTag)"

  click_settled @idBackBtn
  wait_until "$E2E_TIMEOUT" _stands_at '/home/profile/feed-back' || fail "back did not lead to the list: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _widget_shown FeedbackCreateButton || fail "the list shows no floating button"
  click_settled FeedbackCreateButton
  wait_until "$E2E_TIMEOUT" _location_has '/home/profile/feed-back/claim-creation' || fail "the button did not open the form"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _newest_first: the shown cards, top to bottom, carry falling dates.
_newest_first() {
  widgets Feedback__card | python3 -c '
import re, sys
from datetime import datetime
cards = []
for line in sys.stdin:
    at = re.search(r" at=\d+,(\d+) ", line)
    when = re.search(r"_(\d\d\.\d\d\.\d{4}_\d\d:\d\d) ", line)
    if at and when:
        cards.append((int(at.group(1)), datetime.strptime(when.group(1), "%d.%m.%Y_%H:%M")))
dates = [d for _, d in sorted(cards)]
sys.exit(0 if len(dates) >= 2 and dates == sorted(dates, reverse=True) else 1)'
}

_reached() {
  locations | grep -qxF "$1"
}

_location_has() {
  locations | tail -n 1 | grep -qF "$1"
}

_tag_reads() {
  widgets FeedbackStatusTag | grep -q " name=$1 "
}

e2e_main flow "$@"
