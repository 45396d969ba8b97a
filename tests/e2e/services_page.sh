#!/usr/bin/env bash
# The services tab as a user reaches it: the rail's services button opens the grid with its three
# sections, and "Заявки и справки" opens the self-services page; an unknown location typed in shows
# the "404" page, whose "Назад" goes home to the messenger.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  local section
  for section in "ServicesPage__primarySection Основные" "ServicesPage__homiesSection Для Кинсов" \
    "ServicesPage__secondarySection Остальные"; do
    wait_until "$E2E_TIMEOUT" _section_reads "${section%% *}" "${section#* }" ||
      fail "no \"${section#* }\" on the services page"
  done
  # The tile stands in the last section: the wheel brings it up to the list's middle.
  wheel_to_tile at @idServicesCard "Заявки и справки"
  wait_location /services/self-services

  # A location no route knows, typed in: the "404" page, and "Назад" goes home.
  route_command "go /services/no-such-service"
  wait_location /services/no-such-service
  wait_until "$E2E_TIMEOUT" _widget_shown ErrorPageBack || fail "no \"Назад\" on the error page"
  widgets ErrorPage | grep -qF "404" || fail "the error page does not read 404"
  # The route walk's check names the page for what it is.
  local checks
  checks=$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)
  route_command check
  wait_until "$E2E_TIMEOUT" _more_checks "$checks" || fail "the error page was never checked"
  grep 'lumo\.debug\.routes: page ' "$MOBILE_LOG" | tail -n1 | grep -qF 'shows error_page' ||
    fail "the check does not name the error page: $(grep 'lumo\.debug\.routes: page ' "$MOBILE_LOG" | tail -n1)"
  click_widget ErrorPageBack
  wait_location /messenger
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_more_checks() {
  [ "$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)" -gt "$1" ]
}
# _section_reads NAME TEXT: the shown widget of that object name reads TEXT among its texts.
_section_reads() {
  widgets "$1" | grep -qF "$2"
}

e2e_main flow "$@"
