#!/usr/bin/env bash
# anna.sokolova, offered material aid alone, as she meets the claims: "Заявки и справки" shows the
# single tile "Материальная помощь", which opens her material-aid claims straight away. Her claim for a
# death in the family takes the reason and a photo of the documents and asks nothing more; one for a
# birth first asks whether she has worked long enough, and after "Да" names its own documents. Each
# goes out as its own type with its photo uploaded under the claim's id.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/documents.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=8E24AA" -o "$picture" ||
    fail "the stand drew no picture"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in anna.sokolova 'Sokol#77spring'
  wait_location /login/sms-check
  wait_focus smsCodeField
  type_text 482915
  set_pin 24680
  reach_shell

  route_command "go /services/self-services"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsTile || fail "the workspace shows no claims tile"
  [ "$(widgets ClaimsTile | sed 's/.* name=\([^ ]*\) .*/\1/')" = "Материальная_помощь" ] ||
    fail "the single tile is not \"Материальная помощь\": $(widgets ClaimsTile)"
  local tile
  for tile in CertificatesTile PassBlockingTile ServiceDeskTile; do
    if _widget_shown "$tile"; then fail "anna's workspace shows $tile"; fi
  done
  click_settled ClaimsTile
  wait_until "$E2E_TIMEOUT" _reached_list || fail "the tile did not open the material-aid claims: $(locations | tail -n 1)"

  _new_claim 1
  wait_until "$E2E_TIMEOUT" _documents_read "Копии документов, подтверждающих родство" ||
    fail "the death's documents are not named: $(widgets MatAidCreationPage__attachFiles)"
  if _widget_shown ClaimMAidsBirthDialog; then fail "a death asked the birth's question"; fi
  _send_with "$picture" DEATH

  _new_claim 0
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimMAidsBirthDialog || fail "a birth asked nothing"
  click_settled @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _documents_read "Копия свидетельства о рождении или усыновлении ребёнка" ||
    fail "the birth's documents are not named: $(widgets MatAidCreationPage__attachFiles)"
  _send_with "$picture" CHILD_BIRTH
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _new_claim INDEX: the list's create button, then the reason at that place of the form's list.
_new_claim() {
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsCreateButton || fail "the list shows no create button"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _widget_shown MatAidCreationPage__dropdown || fail "the form shows no reason"
  click_settled MatAidCreationPage__dropdown
  wait_until "$E2E_TIMEOUT" _widget_shown "DropdownItem-$1" || fail "the reasons did not open"
  click_settled "DropdownItem-$1"
}

# _send_with PICTURE TYPE: the photo picked and the claim sent; the stand gets one claim of that type
# with files, and the photo under its id.
_send_with() {
  pick_photo "$1"
  local before
  before=$(_created | jq length)
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\" for $2"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _reached_list || fail "the program did not go back to the list"
  local created id
  created=$(_created)
  [ "$(jq length <<< "$created")" -eq $((before + 1)) ] || fail "not one claim sent for $2: $created"
  jq -e --arg type "$2" 'last | .claimType == $type and .hasFiles == true and (has("id") | not)' <<< "$created" \
    > /dev/null || fail "the stand got no $2 claim with files: $created"
  id=$(stand_get /_stand/claims/received | jq -r '[.received[] | select(.route == "status")] | last | .body.id')
  [ -n "$id" ] && [ "$id" != null ] || fail "the check of the $2 claim was not asked for"
  one_upload_under "$id"
}

_created() {
  stand_get /_stand/claims/received | jq -c '[.received[] | select(.route == "create") | .body]'
}

# _reached_list: the program stands on the material-aid claims list.
_reached_list() {
  sed -n 's/.*lumo\.router: \(location\|back to\) \(.*\)$/\2/p' "$MOBILE_LOG" | tail -n 1 |
    grep -qE '/material-aid(\?type=all)?$'
}

# _documents_read TEXT: the form's list of documents to attach names TEXT.
_documents_read() {
  widgets MatAidCreationPage__attachFiles | grep -qF "$1"
}

_shows_text() {
  widgets | grep -qF "text=$1"
}

e2e_main flow "$@"
