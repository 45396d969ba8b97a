#!/usr/bin/env bash
# An appeal to the service desk as ivan.petrov files it: the "8888" tile, the list's create
# button, the workplace tile of the choice of topic; a category picked from its list, the problem typed
# and a photo picked through "Выбрать фото" (its path typed into the computer's file dialog);
# "Создать заявку" creates the appeal, uploads the photo under its id and asks for its check, and
# after "Заявка создана" the program is back on the service desk's list.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/desktop.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=2E7D32" -o "$picture" ||
    fail "the stand drew no picture"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell

  route_command "go /services/self-services"
  wait_until "$E2E_TIMEOUT" _widget_shown ServiceDeskTile || fail "the workspace shows no \"8888\" tile"
  click_widget ServiceDeskTile
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888?type=all' ||
    fail "the 8888 tile did not open the service desk's list"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsCreateButton || fail "the list shows no create button"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _at_shown ClaimCreationEntryTile "Рабочее место" ||
    fail "the choice of topic offers no workplace tile"
  click_settled ClaimCreationEntryTile "Рабочее место"
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888/entry-selections/claim-creation?claim_type=WORKPLACE' ||
    fail "the workplace tile did not open the appeal's form: $(locations | tail -n 1)"

  wait_until "$E2E_TIMEOUT" _widget_shown Request8888CreationPage__category || fail "the form shows no category"
  click_settled Request8888CreationPage__category
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-0 || fail "the category list did not open"
  click_settled DropdownItem-0
  click_widget Request8888CreationPage__description
  slow_type "Desktop stays black"
  pick_photo "$picture"

  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\""
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/request-8888?type=all' ||
    fail "the program did not go back to the service desk's list: $(locations | tail -n 1)"

  local received created id
  received=$(stand_get /_stand/claims/received)
  created=$(echo "$received" | jq -c '[.received[] | select(.route == "create")] | last | .body')
  echo "$created" | jq -e '.claimType == "WORKPLACE" and .description == "Desktop stays black" and .hasFiles == true
      and .title == "Рабочее место" and (.subType8888 | length > 0) and (has("id") | not)' \
    > /dev/null || fail "the stand got no appeal with its photo: $created"
  id=$(echo "$received" | jq -r '[.received[] | select(.route == "status")] | last | .body.id')
  [ -n "$id" ] && [ "$id" != null ] || fail "the appeal's check was not asked for: $received"
  one_upload_under "$id"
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
