#!/usr/bin/env bash
# Supply claims whose forms unfold as they are filled, as ivan.petrov sends them from the supply
# list: payment cards (the payment system, then its cards from the stand, then a card's currencies),
# promotional products (posters in holders, which need their size) and, from the recruitment list, a
# vacancy of the kind "OTHER" with its duties and requirements typed in. Each goes out with what was
# picked and typed.
source "$(dirname "$0")/lib.sh"

TYPES=/lumo-requests/api/v1/request/types

flow() {
  stand_start
  start_signed_in

  _open_form /services/self-services/claims/supply "Платёжные карты"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__payingSystem || fail "the form shows no payment system"
  if _widget_shown SupplyClaimCreationPage__payingCard; then fail "the cards show before a system is picked"; fi
  _choose SupplyClaimCreationPage__payingSystem 1
  wait_until "$E2E_TIMEOUT" _asked 'type=PAYING_CARD_TYPE&parentType=MASTER_CARD' ||
    fail "the stand was not asked for MasterCard's cards: $(_types_asked)"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__payingCard || fail "the form shows no cards"
  _choose SupplyClaimCreationPage__payingCard 0
  wait_until "$E2E_TIMEOUT" _asked 'parentType=MASTERCARD_INSTANT_ISSUE' ||
    fail "the stand was not asked for the card's currencies: $(_types_asked)"
  _choose SupplyClaimCreationPage__currency 1
  _comment "Fifty cards"
  _send
  _last_sent | jq -e '.claimType == "PAYING_CARD" and .payingSystemType == "MASTER_CARD"
      and .payingCardType == "MASTERCARD_INSTANT_ISSUE" and .currencyType == "EURO" and .amount == 1
      and .description == "Fifty cards"' > /dev/null || fail "the stand got no paying card claim: $(_last_sent)"

  _open_form /services/self-services/claims/supply "Рекламная продукция"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__promoCategory || fail "the form shows no category"
  _choose SupplyClaimCreationPage__promoCategory 0
  _comment "For the hall"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__promoSize || fail "the posters ask no size"
  click_widget SupplyClaimCreationPage__promoSize
  slow_type "A3"
  _send
  _last_sent | jq -e '.claimType == "PROMO" and .promoCategoryType == "POSTERS_IN_HOLDERS" and .size == "A3"
      and .description == "For the hall"' > /dev/null || fail "the stand got no promo claim: $(_last_sent)"

  _open_recruitment
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__vacancy || fail "the form shows no vacancy"
  _choose SupplyClaimCreationPage__vacancy 3
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__vacancyFunctionality ||
    fail "\"OTHER\" asks for no duties"
  wheel_into_view SupplyClaimCreationPage__vacancyFunctionality
  click_widget SupplyClaimCreationPage__vacancyFunctionality
  slow_type "Count cash"
  wheel_into_view SupplyClaimCreationPage__vacancyRequirements
  click_widget SupplyClaimCreationPage__vacancyRequirements
  slow_type "Care"
  _send
  _last_sent | jq -e '.claimType == "RECRUITMENT" and .vacancy == "OTHER"
      and .candidateFunctionality == ["Count cash"] and .candidateRequirements == ["Care"]' > /dev/null ||
    fail "the stand got no recruitment claim: $(_last_sent)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _open_form LIST TILE: the list's create button, then the tile of that title on the choice of claim.
_open_form() {
  route_command "go $1?type=all"
  wait_until "$E2E_TIMEOUT" _stands_at "$1?type=all" || fail "the list $1 did not open: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _one_create_button || fail "the list shows no create button of its own"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _at_shown ClaimCreationEntryTile "$2" || fail "the choice offers no \"$2\""
  _tile_into_view "$2"
  click_settled ClaimCreationEntryTile "$2"
}

_one_create_button() {
  [ "$(widgets ClaimsCreateButton | wc -l)" -eq 1 ]
}

# _open_recruitment: the recruitment list from the "Заявки" menu, as a user reaches it, and its form.
_open_recruitment() {
  route_command "go /services/self-services/claims"
  wait_until "$E2E_TIMEOUT" _widget_shown RecruitmentRow || fail "the menu shows no recruitment row"
  click_settled RecruitmentRow
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/claims/recruitment?type=all' ||
    fail "the recruitment list did not open: $(locations | tail -n 1)"
  # The supply list slides away under it: its button is the one to leave alone.
  wait_until "$E2E_TIMEOUT" _one_create_button || fail "the recruitment list shows no button of its own"
  click_settled ClaimsCreateButton
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/claims/recruitment/claim-creation?claim_type=RECRUITMENT' ||
    fail "the button did not open the recruitment form: $(locations | tail -n 1)"
}

# _choose DROPDOWN INDEX: the item at that place of the dropdown's list. A list whose items are
# still on their way takes no click: a user clicks again.
_choose() {
  wheel_into_view "$1"
  local tries
  for tries in 1 2 3 4 5; do
    click_settled "$1"
    wait_until 4 _widget_shown "DropdownItem-$2" && break
  done
  _widget_shown "DropdownItem-$2" || fail "the list of $1 did not open"
  click_settled "DropdownItem-$2"
  wait_until "$E2E_TIMEOUT" _list_closed || fail "the list of $1 stays open"
}
_list_closed() {
  ! _widget_shown DropdownItem-0
}

_comment() {
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__comment || fail "the form shows no comment"
  wheel_into_view SupplyClaimCreationPage__comment
  click_widget SupplyClaimCreationPage__comment
  slow_type "$1"
}

# _send: the form's button, until "Заявка создана" is answered with its button.
_send() {
  local before
  before=$(_sent_count)
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\""
  [ "$(_sent_count)" -eq $((before + 1)) ] || fail "not one claim sent: $(stand_get /_stand/claims/received)"
  click_settled @idModalBtn
}

_sent_count() {
  stand_get /_stand/claims/received | jq '[.received[] | select(.route == "create")] | length'
}

_last_sent() {
  stand_get /_stand/claims/received | jq -c '[.received[] | select(.route == "create")] | last | .body'
}

_types_asked() {
  stand_get "/_stand/requests?path=$TYPES" | jq -r '.[].query' | tr '\n' ' '
}

_asked() {
  stand_get "/_stand/requests?path=$TYPES" | grep -qF "$1"
}

_tile_into_view() {
  local xy geometry top height
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  local before=
  xy=$(at ClaimCreationEntryTile "$1")
  [ -n "$xy" ] || fail "no tile \"$1\""
  # Moved once: a second move to where the pointer already is never ends with --sync.
  xdotool mousemove --sync "${xy% *}" $((top + height / 2))
  for _ in $(seq 30); do
    xy=$(at ClaimCreationEntryTile "$1")
    [ -n "$xy" ] || fail "no tile \"$1\""
    [ "${xy#* }" -le $((top + height - 20)) ] && return 0
    # The list at its end moves no further: the tile shows as far as it can.
    [ "$xy" = "$before" ] && return 0
    before=$xy
    xdotool click 5 click 5
    sleep 0.2
  done
  fail "the tile \"$1\" never came into the window"
}

_shows_text() {
  widgets | grep -q "text=$1"
}

e2e_main flow "$@"
