#!/usr/bin/env bash
# An answer to the service desk as ivan.petrov writes it: the claim with the service's reply opens
# below the service desk's list with its thread, the answer's page below it; the text is typed and a photo
# picked through "Выбрать фото" (its path typed into the computer's file dialog); "Отправить ответ"
# writes the comment, uploads the photo under the comment's id and asks for its check, and the
# program is back on the claim with "Ответ отправлен", its thread showing the photo's thumbnail.
source "$(dirname "$0")/lib.sh"

CLAIMS=/lumo-requests/api/v1/request

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/screen.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=3E7BBF" -o "$picture" ||
    fail "the stand drew no picture"
  start_signed_in

  route_command "go /services/self-services"
  wait_until "$E2E_TIMEOUT" _widget_shown ServiceDeskTile || fail "the workspace shows no \"8888\" tile"
  click_widget ServiceDeskTile
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888?type=all' ||
    fail "the 8888 tile did not open the service desk's list"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsList || fail "the service desk's list shows no claims"
  route_command "go /services/self-services/request-8888/details/101?type=all"
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888/details/101?type=all' ||
    fail "the claim's detail did not open"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentsHistoryHeader || fail "the claim shows no thread"
  # The thread opens under its header, and its own "Ответить" opens the answer.
  wheel_into_view ClaimCommentsHistoryHeader
  click_settled ClaimCommentsHistoryHeader
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentReply || fail "the opened thread shows no \"Ответить\""
  wheel_into_view ClaimCommentReply
  click_settled ClaimCommentReply
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888/details/101/comment-creation?mode=create&type=all' ||
    fail "\"Ответить\" did not open the answer's page"

  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentText || fail "the answer's page shows no field"
  click_widget ClaimCommentText
  slow_type "Monitor works again"
  pick_photo "$picture"

  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/request-8888/details/101?type=all' ||
    fail "the program did not go back to the claim: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _shows_text "Ответ отправлен" || fail "no \"Ответ отправлен\""

  local received comment id
  received=$(stand_get /_stand/claims/received)
  comment=$(echo "$received" | jq -c '[.received[] | select(.route == "comment")] | last | .body')
  echo "$comment" | jq -e '.idClaim == 101 and .text == "Monitor works again" and .hasFiles == true and (has("id") | not)' \
    > /dev/null || fail "the stand got no new comment with files: $comment"
  id=$(stand_get /_stand/claims/received | jq -r '[.received[] | select(.route == "status/comment")] | last | .body.idComment')
  [ -n "$id" ] && [ "$id" != null ] || fail "the comment's check was not asked for: $received"
  one_upload_under "$id"

  # Back on the claim, the thread shows the photo's thumbnail under the new answer.
  local stored
  stored=$(stand_get /_stand/file-storage/uploads | jq -r 'map(select(.id != null)) | last | .id')
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentsHistoryHeader || fail "the claim shows no thread"
  wheel_into_view ClaimCommentsHistoryHeader
  if ! _widget_shown ClaimCommentPhoto; then
    click_settled ClaimCommentsHistoryHeader
  fi
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentPhoto ||
    fail "the thread shows no photo of the answer: $(widgets ZanthSteppersClaimComment)"
  [ "$(widgets ClaimCommentPhoto | wc -l)" -eq 1 ] || fail "the thread shows $(widgets ClaimCommentPhoto | wc -l) photos, not one"
  [ -n "$stored" ] && [ "$stored" != null ] || fail "the storage kept no photo"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_reached() {
  locations | grep -qxF "$1"
}

_shows_text() {
  widgets | grep -q "text=$1"
}

e2e_main flow "$@"
