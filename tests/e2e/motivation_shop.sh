#!/usr/bin/env bash
# ivan.petrov opens "Плюшки" from the services grid: the campaigns show; in "Ярмарка" he opens the
# hoodie, presses "Потратить" and confirms; "Ваш заказ принят!" takes him back to the module, and
# "Профиль" lists the hoodie first. The stand recorded one order of the product, then one wallet
# load, and the balance fell by the price.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Плюшки\": $(widgets @idServicesCard | sed 's/.*text=//' | tr '\n' '|')"
  local list tile i
  list=$(at ServicesPageSections)
  if [ -n "$list" ]; then
    # shellcheck disable=SC2086
    xdotool mousemove --sync $list
    for i in $(seq 1 40); do
      tile=$(_tile)
      [ "${tile#* }" -le "${list#* }" ] && break
      xdotool click 5
      sleep 0.1
    done
  fi
  tile=$(_tile)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $tile
  sleep 0.3
  xdotool click 1
  wait_location /services/motivation
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationListTile || fail "the campaigns tab shows no campaign"

  local before
  before=$(stand_get /_stand/motivation | jq -r '.users["ivan.petrov"].wallet.totalAvailable')
  click_widget MotivationTab-1
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationProductCell || fail "\"Ярмарка\" shows no product"
  local cell
  # The hoodie has three pictures: its cell reads their counter first.
  cell=$(at MotivationProductCell "1/3 Толстовка с логотипом 900")
  [ -n "$cell" ] || fail "the shop shows no hoodie: $(widgets MotivationProductCell | sed 's/.*text=//' | tr '\n' '|')"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $cell click 1
  wait_location /services/motivation/product/1
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationSpendButton || fail "the product page shows no \"Потратить\""
  click_widget MotivationSpendButton
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "\"Потратить\" asked for no confirmation"
  click_widget @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _accepted_shown || fail "no \"Ваш заказ принят!\""
  click_widget @idModalBtn
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationTabs || fail "the order's dialog led back to no module page"
  click_widget MotivationTab-2
  wait_until "$E2E_TIMEOUT" _first_order_is "Толстовка с логотипом" ||
    fail "\"Профиль\" lists no hoodie first: $(widgets MotivationProfileOrder-0 | sed 's/.*text=//')"

  local orders order_id wallet_after
  orders=$(stand_get "/_stand/requests?path=/lumo-nm/api/v1/order" | jq -c '[.[] | select(.path == "/lumo-nm/api/v1/order")]')
  [ "$(jq 'length' <<<"$orders")" = 1 ] || fail "the stand saw $(jq 'length' <<<"$orders") orders"
  [ "$(jq -r '.[0].method' <<<"$orders")" = POST ] || fail "the order was no POST"
  [ "$(jq -c '.[0].body | fromjson' <<<"$orders")" = '{"product":{"id":1}}' ] || fail "the order's body: $(jq -r '.[0].body' <<<"$orders")"
  order_id=$(jq -r '.[0].id' <<<"$orders")
  wallet_after=$(stand_get "/_stand/requests?path=/lumo-nm/api/v1/wallet" | jq --argjson id "$order_id" '[.[] | select(.method == "GET" and .id > $id)] | length')
  [ "$wallet_after" -ge 1 ] || fail "the wallet was not loaded after the order"
  local after
  after=$(stand_get /_stand/motivation | jq -r '.users["ivan.petrov"].wallet.totalAvailable')
  [ "$after" = $((before - 900)) ] || fail "the balance went from $before to $after"
  if grep -E 'lumo\.async: async task .* failed' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tile() {
  local tile
  tile=$(at @idMotivationCard)
  [ -n "$tile" ] || tile=$(at @idServicesCard "Плюшки")
  echo "$tile"
}
_tile_shown() {
  [ -n "$(_tile)" ]
}
_accepted_shown() {
  widgets @idModalTitle | grep -qF "Ваш заказ принят!"
}
_first_order_is() {
  widgets MotivationProfileOrder-0 | grep -qF "$1"
}

e2e_main flow "$@"
