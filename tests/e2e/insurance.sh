#!/usr/bin/env bash
# ivan.petrov opens "Личное страхование" from the benefits menu of the services grid: the four kinds
# show; "Полис ДМС" opens the medical policy page, which asks the insurance service for his policy
# and shows its three rows; back, "Страхование жизни" opens the life insurance page with the group
# insurer's contacts. From the medical page the surcharge calculator (by its link while the date
# offers it, else by its address) asks for the programmes; "Бизнес" chosen by keys, a month by the
# wheel and "Рассчитать" give the surcharge's dialog and a history entry. Last, his own card shows
# the policy's rows.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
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

  local programmes
  programmes=$(request_count /lumo-dms/api/v1/dms/program/list)
  if _at_shown DmsCalcCostLink; then
    click_widget DmsCalcCostLink
  else
    # From 22 October the default start is December or later and the page offers no link.
    echo "the calculator's link is hidden at $(date +%F); going by its address" >&2
    route_command "go /services/information/dms-and-insurance/dms-calc-cost"
  fi
  wait_location /services/information/dms-and-insurance/dms-calc-cost
  wait_requests /lumo-dms/api/v1/dms/program/list $((programmes + 1)) || fail "the calculator never asked for the programmes"
  wait_until "$E2E_TIMEOUT" _widget_shown receiveDmsProgramKey || fail "the calculator shows no programme dropdown"
  click_widget receiveDmsProgramKey
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownMenu || fail "the dropdown never opened"
  sleep 0.4
  # The dearer programmes in order: "Бизнес РФ", "Бизнес", "Премиум".
  key Down Down Return
  # The choice shows in the history's entry below.
  wait_until "$E2E_TIMEOUT" _no_menu || fail "the dropdown's menu never closed"

  local before
  before=$(widgets dmsTextFieldKey)
  click_widget dmsTextFieldKey
  wait_until "$E2E_TIMEOUT" _widget_shown dmsDatePickerKey || fail "the month sheet never opened"
  click_settled dmsDatePickerKey
  key Down
  sleep 0.5
  click_settled DmsDatePickerConfirm
  wait_until "$E2E_TIMEOUT" _no_month_sheet || fail "the month sheet never closed"
  [ "$(widgets dmsTextFieldKey)" != "$before" ] || fail "the chosen month never reached the field: $before"

  click_widget DmsCalcCostButtonKey
  wait_until "$E2E_TIMEOUT" _result_shown || fail "no surcharge dialog: $(widgets DmsCalcCostResultDialog)"
  key Escape
  wait_until "$E2E_TIMEOUT" _no_result || fail "the surcharge dialog never closed"
  wait_until "$E2E_TIMEOUT" _widget_shown DmsCalcCostPage__calculateHistory || fail "the calculator shows no history"
  click_widget DmsCalcCostPage__calculateHistory
  wait_until "$E2E_TIMEOUT" _history_entry || fail "the history shows no entry: $(widgets DmsCalcCostPage__historyEntry)"

  # His own card: the policy's number and programme.
  click_widget appBarProfileBtn
  wait_location /home/profile
  wait_until "$E2E_TIMEOUT" _widget_shown @idMyDataText || fail "the cabinet shows no \"Мои данные\""
  click_widget @idMyDataText
  wait_until "$E2E_TIMEOUT" _named UserDetailsInsuranceRow "Программа_ДМС:_Стандарт" ||
    fail "his card shows no programme: $(widgets UserDetailsInsuranceRow)"
  _named UserDetailsInsuranceRow "Номер_страхового_полиса:_ДМС-077-0045821" ||
    fail "his card shows no policy number: $(widgets UserDetailsInsuranceRow)"

  route_command "go /services/information/dms-and-insurance"
  wait_location /services/information/dms-and-insurance
  wait_until "$E2E_TIMEOUT" _at_shown DmsAndInsurancePage__row "Страхование жизни" || fail "back shows no list"
  click_at DmsAndInsurancePage__row "Страхование жизни"
  wait_location /services/information/dms-and-insurance/detail/life-insurance
  wait_until "$E2E_TIMEOUT" _widget_shown DmsAndInsuranceDetailPage__contacts ||
    fail "the life insurance page shows no contacts"
  widgets DmsAndInsuranceDetailPage__contacts | grep -q 'Начальник отдела урегулирования убытков' ||
    fail "the life insurance page shows another insurer's contacts: $(widgets DmsAndInsuranceDetailPage__contacts)"
  no_crash_in_log
}

# _named NAME READER_NAME: a shown widget of that object name whose reader's name (its blanks as
# "_") is that.
_named() {
  widgets "$1" | grep -qF " name=$2 "
}
_no_menu() {
  ! _widget_shown DropdownMenu
}
_no_month_sheet() {
  ! _widget_shown dmsDatePickerKey
}
_result_shown() {
  widgets DmsCalcCostResultDialog | grep -q 'Сумма доплаты — '
}
_no_result() {
  ! _widget_shown DmsCalcCostResultDialog
}
_history_entry() {
  widgets DmsCalcCostPage__historyEntry | grep -q 'text=Программа: Бизнес Сумма доплаты - '
}

e2e_main flow "$@"
