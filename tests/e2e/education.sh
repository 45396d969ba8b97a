#!/usr/bin/env bash
# ivan.petrov opens "Обучение" from the services grid: the page asks the content service for the
# education item and lists its three contacts; the internal trainings page on from the keyboard's
# End, a training opens its page, and back on the education page "Обсудить в чате" joins the
# item's public room (the stand records the join) and opens it.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  open_tile "Обучение"
  wait_location /services/for-homies-education-page
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "education"} and .pageInfo == {"size": 2, "page": 0}' ||
    fail "the education page asked for no education item: $(_bodies)"

  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesEducationPage__contacts || fail "the page shows no \"Контакты\""
  click_widget ForHomiesEducationPage__contacts
  wait_location /services/for-homies-education-page/contacts
  wait_until "$E2E_TIMEOUT" _widget_shown EducationContactCard || fail "the contacts page shows no card"
  local cards
  cards=$(widgets EducationContactCard | grep -c '^EducationContactCard ' || true)
  [ "$cards" = 3 ] || fail "the contacts page shows $cards cards: $(widgets EducationContactCard)"
  key alt+Left
  wait_log 'lumo\.router: back to /services/for-homies-education-page$'

  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesEducationPage__internalTraining ||
    fail "the page shows no \"Внутреннее обучение\""
  wheel_into_view ForHomiesEducationPage__internalTraining
  click_widget ForHomiesEducationPage__internalTraining
  wait_location /services/training_collection
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "internalTraining"} and .pageInfo.page == 0' ||
    fail "the collection asked for no first page: $(_bodies)"
  wait_until "$E2E_TIMEOUT" _widget_shown TrainingCollectionPage__training || fail "the collection lists no training"
  focus_by_key 'TrainingCollectionPage__list' Tab 15 || fail "Tab never reached the trainings list"
  key End
  wait_until "$E2E_TIMEOUT" _searched '.contentInfo == {"type": "internalTraining"} and .pageInfo == {"size": 100, "page": 1}' ||
    fail "End asked for no second page: $(_bodies)"
  key Home
  sleep 0.5
  click_at TrainingCollectionPage__training
  wait_location /services/training_collection/training_detail
  wait_until "$E2E_TIMEOUT" _widget_shown TrainingDetailPage__kind || fail "the training's page shows no kind"
  key alt+Left
  wait_log 'lumo\.router: back to /services/training_collection$'
  key alt+Left
  wait_log 'lumo\.router: back to /services/for-homies-education-page$'

  wait_until "$E2E_TIMEOUT" _widget_shown ForHomiesEducationPage__discuss || fail "the page shows no \"Обсудить в чате\""
  wheel_into_view ForHomiesEducationPage__discuss
  local rooms
  rooms=$(locations | grep -c '^/messenger/room/' || true)
  click_widget ForHomiesEducationPage__discuss
  wait_until "$E2E_TIMEOUT" _joined || fail "the stand recorded no join of the item's room"
  wait_until "$E2E_TIMEOUT" _more_rooms "$rooms" || fail "the discussion opened no room: $(locations | tail -n 3)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_joined() {
  requests /_matrix/client/ | jq -e -s '[.[] | select(.path | test("corpUniversity.*/join$"))] | length > 0' >/dev/null
}
_more_rooms() {
  [ "$(locations | grep -c '^/messenger/room/' || true)" -gt "$1" ]
}
_bodies() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" | jq -c '[.[] | .body]'
}
_searched() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -e "[.[] | .body | fromjson | select($1)] | length > 0" >/dev/null
}

e2e_main flow "$@"
