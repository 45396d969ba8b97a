#!/usr/bin/env bash
# A double click on a confirming button does one thing: ivan.petrov opens the hoodie in "Плюшки" ->
# "Ярмарка", presses "Потратить" and double-clicks "Подтвердить". The stand records one order, and
# "Ваш заказ принят!" that the first click brought up stays until he presses "Хорошо" himself.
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
  local confirm
  confirm=$(at @idConfirmBtn)
  [ -n "$confirm" ] || fail "no \"Подтвердить\" to press"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $confirm click --repeat 2 --delay 60 1
  wait_until "$E2E_TIMEOUT" _accepted_shown || fail "no \"Ваш заказ принят!\""
  # The second click has had its time to land on the notice.
  sleep 1.5
  _accepted_shown || fail "the second click closed \"Ваш заказ принят!\""
  local orders
  orders=$(stand_get "/_stand/requests?path=/lumo-nm/api/v1/order" | jq -c '[.[] | select(.path == "/lumo-nm/api/v1/order")]')
  [ "$(jq 'length' <<<"$orders")" = 1 ] || fail "the double click sent $(jq 'length' <<<"$orders") orders"
  click_widget @idModalBtn
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationTabs || fail "the order's dialog led back to no module page"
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

e2e_main flow "$@"
