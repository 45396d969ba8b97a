#!/usr/bin/env bash
# ivan.petrov opens his ad "Велосипед складной" and its pencil, "Редактирование": a new title,
# "Сохранить изменения". The page closes, the ad's page shows the reloaded title and "Изменения
# внесены"; the stand saw one PATCH of the ad with the new title and its status kept.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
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
  click_widget BillboardEditSaveButton
  wait_until "$E2E_TIMEOUT" _snack_reads "Изменения внесены" || fail "no \"Изменения внесены\""
  wait_until "$E2E_TIMEOUT" _title_reads "Велосипед складной синий" || fail "the ad's page kept its old title: $(widgets BillboardTitle | tr '\n' '|')"
  grep -qE 'lumo\.router: back to /services/billboards/billboard/146$' "$MOBILE_LOG" || fail "the edit page did not close"

  local patches
  patches=$(stand_get "/_stand/requests?path=/lumo-billboard/api/v1/billboard" |
    jq -c '[.[] | select(.method == "PATCH") | .body | fromjson | select(has("title"))]')
  jq -e 'length == 1 and .[0].id == 146 and .[0].title == "Велосипед складной синий" and .[0].status == "ACTIVE"' <<< "$patches" > /dev/null ||
    fail "the stand saw no single PATCH of the ad: $patches"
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
