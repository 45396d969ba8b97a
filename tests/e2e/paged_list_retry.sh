#!/usr/bin/env bash
# A list whose first page failed says so and takes it again at one press: ivan.petrov opens
# "Плюшки" while the campaigns' list answers 500 once. The tab shows the error block with
# "Повторить" and not "Кампаний не найдено"; one press asks once more and the campaigns show.
source "$(dirname "$0")/lib.sh"

LIST_PATH=/lumo-nm/api/v1/campaign/list

flow() {
  stand_start
  stand_post /_stand/script "{\"method\": \"POST\", \"path\": \"$LIST_PATH\", \"status\": 500, \"times\": 1,
    \"json\": {\"success\": false, \"errors\": [{\"code\": \"500\"}]}}" \
    > /dev/null || fail "the stand took no script"
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Плюшки\""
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
  wait_requests "$LIST_PATH" 1
  wait_until "$E2E_TIMEOUT" _widget_shown retryButton || fail "the failed campaigns show no \"Повторить\""
  widgets retryError | grep -qF "Не удалось загрузить кампании" ||
    fail "the error block does not say why: $(widgets retryError | sed 's/.*text=//')"
  _widget_shown MotivationEmpty && fail "the failed list reads as \"Кампаний не найдено\""
  local asked
  asked=$(request_count "$LIST_PATH")
  click_widget retryButton
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationListTile || fail "\"Повторить\" brought no campaign"
  [ "$(request_count "$LIST_PATH")" = $((asked + 1)) ] ||
    fail "one press asked $(( $(request_count "$LIST_PATH") - asked )) times"
  _widget_shown retryButton && fail "the error block stays over the campaigns"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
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

e2e_main flow "$@"
