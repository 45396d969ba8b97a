#!/usr/bin/env bash
# ivan.petrov opens "Личное страхование" from the benefits menu of the services grid: the four kinds
# show; "Полис ДМС" opens the medical policy page, which asks the insurance service for his policy
# and shows its three rows; back, "Страхование жизни" opens the life insurance page with the group
# insurer's contacts.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuServiceBtn || fail "the rail shows no services button"
  click_widget @idMainMenuServiceBtn
  wait_location /services
  open_tile "Льготы и программы для сотрудников"
  wait_until "$E2E_TIMEOUT" _at_shown @idForHomiesMenuTile "Личное страхование" ||
    fail "the benefits menu shows no \"Личное страхование\""
  click_at @idForHomiesMenuTile "Личное страхование"
  wait_location /services/information/dms-and-insurance
  wait_until "$E2E_TIMEOUT" _at_shown DmsAndInsurancePage__row "Страхование жизни" ||
    fail "the insurance list shows no \"Страхование жизни\""
  local rows
  rows=$(widgets DmsAndInsurancePage__row | grep -c '^DmsAndInsurancePage__row ' || true)
  [ "$rows" = 4 ] || fail "the insurance list shows $rows rows: $(widgets DmsAndInsurancePage__row)"

  local asked
  asked=$(request_count /lumo-dms/api/v1/dms)
  click_at DmsAndInsurancePage__row "Полис ДМС"
  wait_location /services/information/dms-and-insurance/detail/dms-policy
  wait_requests /lumo-dms/api/v1/dms $((asked + 1)) || fail "the policy page never asked for the policy"
  wait_until "$E2E_TIMEOUT" _at_shown DmsAndInsuranceDetailPage__policyRow "Территориальное размещение Москва и Московская область" ||
    fail "the policy page shows no location: $(widgets DmsAndInsuranceDetailPage__policyRow)"
  rows=$(widgets DmsAndInsuranceDetailPage__policyRow | grep -c '^DmsAndInsuranceDetailPage__policyRow ' || true)
  [ "$rows" = 3 ] || fail "the policy block shows $rows rows: $(widgets DmsAndInsuranceDetailPage__policyRow)"
  widgets DmsAndInsuranceDetailPage__policyRow | grep -q 'text=Программа ДМС Стандарт$' ||
    fail "the policy block shows no programme: $(widgets DmsAndInsuranceDetailPage__policyRow)"

  key alt+Left
  wait_log 'lumo\.router: back to /services/information/dms-and-insurance$'
  wait_until "$E2E_TIMEOUT" _at_shown DmsAndInsurancePage__row "Страхование жизни" || fail "back shows no list"
  click_at DmsAndInsurancePage__row "Страхование жизни"
  wait_location /services/information/dms-and-insurance/detail/life-insurance
  wait_until "$E2E_TIMEOUT" _widget_shown DmsAndInsuranceDetailPage__contacts ||
    fail "the life insurance page shows no contacts"
  widgets DmsAndInsuranceDetailPage__contacts | grep -q 'Начальник отдела урегулирования убытков' ||
    fail "the life insurance page shows another insurer's contacts: $(widgets DmsAndInsuranceDetailPage__contacts)"
  no_crash_in_log
}

e2e_main flow "$@"
