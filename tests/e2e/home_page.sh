#!/usr/bin/env bash
# The home page as a user reaches it: the rail's home button opens it beside the messenger's
# column, with the board and the company's channels; a channel's card opens its room.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuHomeBtn || fail "the rail shows no home button"
  click_widget @idMainMenuHomeBtn
  wait_location /home
  wait_until "$E2E_TIMEOUT" _section_reads HomeDashboardSectionZanth "Моя доска" || fail "no \"Моя доска\" on the home page"
  wait_until "$E2E_TIMEOUT" _section_reads HomeChannelsSection "Популярные каналы" ||
    fail "no \"Популярные каналы\" on the home page"
  # The channels stand at the end of the list: the wheel brings the card up to the list's middle.
  local list card i
  list=$(at HomePageSections)
  [ -n "$list" ] || fail "the home page shows no list of sections"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 40); do
    card=$(at @idHomeChannelCard "Новости агротеха")
    [ -n "$card" ] || fail "no card \"Новости агротеха\""
    [ "${card#* }" -le "${list#* }" ] && break
    xdotool click 5
    sleep 0.1
  done
  local xy
  xy=$(at @idHomeChannelCard "Новости агротеха")
  [ -n "$xy" ] || fail "no card \"Новости агротеха\": $(widgets @idHomeChannelCard | sed 's/.*text=//' | tr '\n' '|')"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy
  sleep 0.3
  xdotool click 1
  # Room paths write the id's ":" as "--".
  wait_location '/messenger/room/!agrotechNews--lumo.test'
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _section_reads NAME TEXT: the shown widget of that object name reads TEXT among its texts.
_section_reads() {
  widgets "$1" | grep -qF "$2"
}

e2e_main flow "$@"
