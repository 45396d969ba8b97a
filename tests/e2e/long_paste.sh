#!/usr/bin/env bash
# 5,000 characters pasted at once into a long field, as a user pastes a log. The problem's field of
# an appeal to the service desk takes them all, its length line counting 5000 of 2000 and the appeal
# not going out; the answer to a claim keeps the first 2,000 (its counter's limit) and goes out with
# those. The program answers at once each time.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  local text kept
  text=$(python3 -c 'import sys; sys.stdout.write(("Строка журнала %04d; " * 250 % tuple(range(250)))[:5000])')
  [ "${#text}" -eq 5000 ] || fail "the text to paste holds ${#text} characters"
  kept=${text:0:2000}
  printf '%s' "$text" | xclip -selection clipboard &
  SERVING=$!

  route_command "go /services/self-services/request-8888?type=all"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsCreateButton || fail "the service desk's list shows no create button"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _at_shown ClaimCreationEntryTile "Рабочее место" ||
    fail "the choice of topic offers no workplace tile"
  click_settled ClaimCreationEntryTile "Рабочее место"
  wait_until "$E2E_TIMEOUT" _widget_shown Request8888CreationPage__category || fail "the form shows no category"
  click_settled Request8888CreationPage__category
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-0 || fail "the category list did not open"
  click_settled DropdownItem-0
  click_widget Request8888CreationPage__description
  key ctrl+v
  wait_until "$E2E_TIMEOUT" _counter_reads "5000/2000" ||
    fail "the length line does not count the paste: $(widgets LengthLineCounter)"
  local before
  before=$(_sent create)
  click_widget ClaimCreationSubmit
  # Nothing goes out while the text is too long: the answer below is the next thing the stand gets.

  route_command "go /services/self-services/request-8888/details/102?type=all"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentsHistoryHeader || fail "claim 102 shows no thread"
  wheel_into_view ClaimCommentsHistoryHeader
  click_settled ClaimCommentsHistoryHeader
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentReply || fail "the opened thread shows no \"Ответить\""
  wheel_into_view ClaimCommentReply
  click_settled ClaimCommentReply
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentText || fail "the answer's page shows no field"
  click_widget ClaimCommentText
  key ctrl+v
  wait_until "$E2E_TIMEOUT" _focused_holds "$kept" ||
    fail "the answer holds $(focused_text | wc -m) characters after the paste, not 2000"
  kill "$SERVING" 2>/dev/null || true
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _answered || fail "the stand got no answer: $(stand_get /_stand/claims/received)"
  local comment
  comment=$(stand_get /_stand/claims/received | jq -c '[.received[] | select(.route == "comment")] | last | .body')
  jq -e --arg kept "$kept" '.idClaim == 102 and .text == $kept' <<< "$comment" > /dev/null ||
    fail "the answer was not sent with the 2000 characters kept: $(jq -r '.text | length' <<< "$comment")"
  [ "$(_sent create)" -eq "$before" ] || fail "the too long appeal went out"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _sent ROUTE: how many bodies the claims service got on that route.
_sent() {
  stand_get /_stand/claims/received | jq --arg route "$1" '[.received[] | select(.route == $route)] | length'
}

_answered() {
  [ "$(_sent comment)" -ge 1 ]
}

_counter_reads() {
  widgets LengthLineCounter | grep -qF "text=$1"
}

_shows_text() {
  widgets | grep -q "text=$1"
}

e2e_main flow "$@"
