#!/usr/bin/env bash
# ivan.petrov fills a supply claim "Визитные карточки" with an address and a comment while the back
# end is away: "Создать заявку" opens the no-connection page. The stand comes back and "Обновить"
# sends the claim: the stand records one creation, "Заявка создана" shows and its button leads
# back to the supply list, so the form is never offered for a second sending.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local port=$STAND_PORT
  start_signed_in
  route_command "go /services/self-services/claims/supply?type=all"
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/claims/supply?type=all' ||
    fail "the supply list did not open: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsCreateButton || fail "the supply list shows no create button"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _at_shown ClaimCreationEntryTile "Визитные карточки" ||
    fail "the choice of supply offers no business cards"
  _entry_tile_into_view "Визитные карточки"
  click_settled ClaimCreationEntryTile "Визитные карточки"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__address || fail "the form shows no address"
  click_widget SupplyClaimCreationPage__address
  slow_type "Office 5"
  wheel_into_view SupplyClaimCreationPage__comment
  click_widget SupplyClaimCreationPage__comment
  slow_type "Fifty cards"

  stand_stop
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "the sending opened no no-connection page"
  stand_start "$port"
  sleep 0.5
  click_widget noConnectionButton
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\" after the retry"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/claims/supply?type=all' ||
    fail "the program did not leave the form: $(locations | tail -n 3 | tr '\n' ' ')"
  sleep 1
  local creates
  creates=$(stand_get "/_stand/requests?path=/lumo-requests/api/v1/request" |
    jq '[.[] | select(.method == "POST" and .path == "/lumo-requests/api/v1/request")] | length')
  [ "$creates" -eq 1 ] || fail "the stand recorded $creates creations"
  stand_get /_stand/claims/received | jq -e '[.received[] | select(.route == "create")] | last | .body |
      .claimType == "BUSINESS_CARD" and .address == "Office 5" and .description == "Fifty cards"' > /dev/null ||
    fail "the stand got no business cards: $(stand_get /_stand/claims/received | jq -c '.received | last')"
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# The choice of supply lists more tiles than the window holds: the wheel brings the one asked for up.
_entry_tile_into_view() {
  local xy geometry top height
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 30); do
    xy=$(at ClaimCreationEntryTile "$1")
    [ -n "$xy" ] || fail "no tile \"$1\""
    [ "${xy#* }" -le $((top + height - 40)) ] && return 0
    xdotool mousemove --sync "${xy% *}" $((top + height / 2)) click 5
    sleep 0.2
  done
  fail "the tile \"$1\" never came into the window"
}

_reached() {
  locations | grep -qxF "$1"
}

_shows_text() {
  widgets | grep -q "text=$1"
}

e2e_main flow "$@"
