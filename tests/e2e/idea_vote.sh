#!/usr/bin/env bash
# ivan.petrov votes and rates in "Светлица": the votings tab, a running voting, one of its ideas
# and "Проголосовать за идею" until "Ваш голос учтен"; then "Все идеи", "Мои идеи", his finished
# idea's "Оценить", five stars, "Отправить оценку" and "Да" until "Спасибо за оценку, Иван!". The
# stand saw one vote of the ideas system and one rating of five.
source "$(dirname "$0")/lib.sh"

IDEAS=/idea-kvarzel/api/v1

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Светлица\""
  wheel_to_tile _tile
  wait_location /services/your-ideas

  click_widget YourIdeasBottomBar-2
  wait_until "$E2E_TIMEOUT" _widget_shown VoteCard__surface || fail "the votings tab shows no voting"
  # The first running voting of the stand's is №1.
  click_settled VoteCard__surface
  wait_location /services/your-ideas/vote/1
  wait_until "$E2E_TIMEOUT" _widget_shown YourIdeasVotePage__ideaSurface || fail "the voting shows no idea"
  click_settled YourIdeasVotePage__ideaSurface
  wait_location /services/your-ideas/idea/9
  wait_until "$E2E_TIMEOUT" _at_shown IdeaDetailPage__bottomAction "Проголосовать за идею" ||
    fail "the idea offers no vote: $(widgets IdeaDetailPage__bottomAction)"
  click_settled IdeaDetailPage__bottomAction "Проголосовать за идею"
  wait_until "$E2E_TIMEOUT" _thanked "Ваш голос учтен" || fail "no thanks for the vote: $(widgets @idModalTitle)"
  click_settled @idModalBtn

  # Back to the workspace, its list tab and his own ideas.
  click_settled @idBackBtn
  wait_until "$E2E_TIMEOUT" _stands_at /services/your-ideas/vote/1 || fail "the arrow did not lead back to the voting"
  click_settled @idBackBtn
  wait_until "$E2E_TIMEOUT" _stands_at /services/your-ideas || fail "the arrow did not lead back to the workspace"
  click_widget YourIdeasBottomBar-1
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCard || fail "\"Все идеи\" shows no idea card"
  click_widget YourIdeasTab-1
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCard__estimate || fail "\"Мои идеи\" offers no \"Оценить\""
  click_settled IdeaCard__estimate
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaEstimatePage__rating || fail "the estimate did not open"
  click_settled RatingStar4
  wait_until "$E2E_TIMEOUT" _at_shown IdeaEstimatePage__send "Отправить оценку" || fail "no \"Отправить оценку\""
  click_settled IdeaEstimatePage__send
  wait_until "$E2E_TIMEOUT" _at_shown @idConfirmBtn || fail "no question before the rating went out"
  click_settled @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _thanked "Спасибо за оценку, Иван!" || fail "no thanks for the rating: $(widgets @idModalTitle)"

  local saves estimates
  saves=$(stand_get "/_stand/requests?path=/lumo-history-comments-backend/api/v1/events/save" |
    jq '[.[] | select(.method == "PUT") | .body | fromjson | select(.systemCode == "lumo-bi")]')
  [ "$(jq length <<< "$saves")" = 1 ] || fail "the stand saw $(jq length <<< "$saves") votes: $saves"
  estimates=$(stand_get "/_stand/requests?path=$IDEAS/idea/estimate" | jq '[.[] | select(.method == "POST")]')
  [ "$(jq length <<< "$estimates")" = 1 ] || fail "the stand saw $(jq length <<< "$estimates") ratings"
  jq -e '.[0].body | fromjson | .answerPointsByAuthor == 5 and (has("answerPointsByAuthorNote") | not)' \
    <<< "$estimates" > /dev/null || fail "the rating went out as $(jq -r '.[0].body' <<< "$estimates")"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tile() {
  local tile
  tile=$(at @idBusinessIdeaCard)
  [ -n "$tile" ] || tile=$(at @idServicesCard "Светлица")
  echo "$tile"
}
_tile_shown() {
  [ -n "$(_tile)" ]
}
_thanked() {
  widgets @idModalTitle | grep -qF "$1"
}

e2e_main flow "$@"
