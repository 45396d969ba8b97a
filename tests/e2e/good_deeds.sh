#!/usr/bin/env bash
# ivan.petrov opens "Добрые дела" from the services grid: the help requests load once, a request's
# page copies its card number with "Скопировано в буфер обмена", the archive loads the list a
# second time, an HR contact opens the employee's card, and the detail's address alone leads back
# to the services; "Волонтерство" asks the volunteering events and its "Мероприятия" opens the
# poster's category.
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
  open_tile "Добрые дела"
  wait_location /services/for-homies-good-deeds-main
  wait_until "$E2E_TIMEOUT" _at_shown ForHomiesGoodDeedsMain__row "Добрые дела" || fail "the menu shows no \"Добрые дела\""
  click_at ForHomiesGoodDeedsMain__row "Добрые дела"
  wait_location /services/for-homies-good-deeds-page
  wait_until "$E2E_TIMEOUT" _at_shown ForHomiesGoodDeedsPage__item "Поддержка многодетной семьи" ||
    fail "the good deeds show no request: $(widgets ForHomiesGoodDeedsPage__item)"
  [ "$(_searches needHelp)" -eq 1 ] || fail "the requests were asked $(_searches needHelp) times"
  click_at ForHomiesGoodDeedsPage__item "Поддержка многодетной семьи"
  wait_location /services/needs-help-detail
  wait_until "$E2E_TIMEOUT" _widget_shown NeedsHelpDetailPage__cardNumber || fail "the request shows no card number"
  _at_shown NeedsHelpDetailPage__cardNumber "Номер банковской карты 2202 2000 0000 0003" ||
    fail "the card number tile reads $(widgets NeedsHelpDetailPage__cardNumber)"
  click_widget NeedsHelpDetailPage__cardNumber
  wait_until "$E2E_TIMEOUT" _snack_reads "Скопировано в буфер обмена" || fail "no \"Скопировано в буфер обмена\""

  route_command "go /services/for-homies-good-deeds-page"
  wait_location /services/for-homies-good-deeds-page
  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesGoodDeedsPage__archive || fail "no \"Архив добрых дел\""
  local before
  before=$(_searches needHelp)
  click_widget ForHomiesGoodDeedsPage__archive
  wait_location /services/for-homies-good-deeds-page/good-deeds-achieve
  wait_until "$E2E_TIMEOUT" _widget_shown GoodDeedsPage__avatar || fail "the archive shows no tile"
  [ "$(_searches needHelp)" -gt "$before" ] || fail "the archive did not load the list again"

  # An HR contact opens that employee's card by the login with the go domain.
  route_command "go /services/for-homies-good-deeds-page"
  wait_location /services/for-homies-good-deeds-page
  wait_until "$E2E_TIMEOUT" _at_shown GoodDeedsPage__contact "Котова Вера" || fail "no HR contact: $(widgets GoodDeedsPage__contact)"
  wheel_into_view GoodDeedsPage__contact
  click_at GoodDeedsPage__contact "Котова Вера"
  wait_until "$E2E_TIMEOUT" _user_card "user03" || fail "the contact opened no card: $(locations | tail -n 2)"

  # The request's address alone has no request to show: its parent, the services.
  route_command "go /services/needs-help-detail"
  wait_location /services

  route_command "go /services/for-homies-good-deeds-main"
  wait_location /services/for-homies-good-deeds-main
  wait_until "$E2E_TIMEOUT" _at_shown ForHomiesGoodDeedsMain__row "Волонтерство" || fail "the menu shows no \"Волонтерство\""
  click_at ForHomiesGoodDeedsMain__row "Волонтерство"
  wait_location /services/for-homies-volunteer-page
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "events", "section": "Волонтёрство"} and .pageInfo.size == 50' ||
    fail "the volunteering events were never asked: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesVolunteerPage__events || fail "the volunteering page shows no \"Мероприятия\""
  _widget_shown ForHomiesCmsContent__chat || fail "the volunteering page shows no chat link"
  click_widget ForHomiesVolunteerPage__events
  wait_until "$E2E_TIMEOUT" _at_category || fail "\"Мероприятия\" opened no category: $(locations | tail -n 3)"
  no_crash_in_log
}

_searches() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq "[.[] | .body | fromjson | select(.contentInfo.type == \"$1\")] | length"
}
_bodies() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" | jq -c '[.[] | .body]'
}
_searched() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}
_user_card() {
  locations | tail -n +$((SEEN + 1)) | grep -E '/user-detail\?' | sed 's/%40/@/g' | grep -qF "upn=$1@go.lumo.test"
}
_snack_reads() {
  widgets @idGreyModalTitle | grep -qF "text=$1"
}
_at_category() {
  # "Волонтёрство" with the page title "Все мероприятия", both encoded.
  locations | tail -n +$((SEEN + 1)) |
    grep -qxF '/services/poster-events/%D0%92%D0%BE%D0%BB%D0%BE%D0%BD%D1%82%D1%91%D1%80%D1%81%D1%82%D0%B2%D0%BE?pageTitle=%D0%92%D1%81%D0%B5%20%D0%BC%D0%B5%D1%80%D0%BE%D0%BF%D1%80%D0%B8%D1%8F%D1%82%D0%B8%D1%8F'
}

e2e_main flow "$@"
