#!/usr/bin/env bash
# ivan.petrov edits his ad "Велосипед складной" while the back end is away: "Сохранить изменения"
# opens the no-connection page. The stand comes back and "Обновить" saves it: the stand records one
# PATCH with the new title, the edit page closes and "Изменения внесены" shows on the ad's page.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local port=$STAND_PORT
  start_signed_in
  route_command "go /services/billboards/billboard/146"
  wait_location /services/billboards/billboard/146
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardEditButton || fail "the own ad shows no pencil"
  sleep 0.8
  click_widget BillboardEditButton
  wait_location /services/billboards/edit-billboard
  wait_until "$E2E_TIMEOUT" _widget_shown BillboardEditTitleEdit || fail "the edit page shows no title field"
  sleep 0.8
  click_widget BillboardEditTitleEdit
  slow_type "Велосипед складной синий"
  sleep 0.4

  stand_stop
  click_widget BillboardEditSaveButton
  wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "the save opened no no-connection page"
  stand_start "$port"
  sleep 0.5
  click_widget noConnectionButton
  wait_until "$E2E_TIMEOUT" _snack_reads "Изменения внесены" || fail "no \"Изменения внесены\" after the retry"
  wait_until "$E2E_TIMEOUT" _title_reads "Велосипед складной синий" || fail "the ad's page kept its old title: $(widgets BillboardTitle | tr '\n' '|')"
  grep -qE 'lumo\.router: back to /services/billboards/billboard/146$' "$MOBILE_LOG" || fail "the edit page did not close"
  _widget_shown BillboardEditSaveButton && fail "the edit page is still offered"

  local patches
  patches=$(stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard" |
    jq -c '[.[] | select(.method == "PATCH") | .body | fromjson | select(has("title"))]')
  jq -e 'length == 1 and .[0].id == 146 and .[0].title == "Велосипед складной синий"' <<< "$patches" > /dev/null ||
    fail "the stand saw no single PATCH of the ad: $patches"
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_snack_reads() {
  widgets @idGreyModalTitle | grep -qF "text=$1"
}
_title_reads() {
  widgets BillboardTitle | grep -qF "text=$1"
}

e2e_main flow "$@"
