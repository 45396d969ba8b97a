#!/usr/bin/env bash
# The claims as a user reaches them: the rail's services button, the "Заявки и справки" tile, the
# self-service workspace's tiles in their order, the "8888" tile to the service desk's list with
# its six tabs and the stand's claims; the stand is asked for the service desk's types, and the
# "В работе" tab asks for the claims in work. Every card's status tag shows its icon, on both tabs and
# over claims 102 and 103.
source "$(dirname "$0")/lib.sh"

LIST_PATH=/lumo-requests/api/v1/request/list

flow() {
  stand_start
  start_signed_in
  open_services
  wheel_to_tile at @idServicesCard "Заявки и справки"
  wait_location /services/self-services

  wait_until "$E2E_TIMEOUT" _widget_shown ServiceDeskTile || fail "the workspace shows no \"8888\" tile"
  # Row by row in two columns: claims and certificates above, pass blocking and 8888 below.
  local claims certificates pass desk
  claims=$(at ClaimsTile)
  certificates=$(at CertificatesTile)
  pass=$(at PassBlockingTile)
  desk=$(at ServiceDeskTile)
  [ -n "$claims" ] && [ -n "$certificates" ] && [ -n "$pass" ] || fail "the workspace lacks a tile"
  [ "${claims#* }" = "${certificates#* }" ] && [ "${claims% *}" -lt "${certificates% *}" ] &&
    [ "${pass#* }" = "${desk#* }" ] && [ "${pass% *}" -lt "${desk% *}" ] &&
    [ "${claims#* }" -lt "${pass#* }" ] ||
    fail "the tiles are not claims, certificates, pass blocking, 8888: $claims|$certificates|$pass|$desk"

  click_widget ServiceDeskTile
  # The location carries the tab's query, which wait_location would read as a pattern.
  wait_until "$E2E_TIMEOUT" _reached '/services/self-services/request-8888?type=all' ||
    fail "the 8888 tile did not open the service desk's list"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsList || fail "the service desk's list shows no claims"
  wait_requests "$LIST_PATH" 1
  local body
  body=$(stand_get "/_stand/requests?path=$LIST_PATH" | jq -c '.[-1].body | fromjson')
  echo "$body" | jq -e '.filters[0] == {"field":"status","operator":"NOT_EQUAL","value":"DRAFT"}' > /dev/null ||
    fail "the all tab did not leave the drafts out: $body"
  echo "$body" | jq -e '.filters[1].field == "claimType" and (.filters[1].values | index("WORKPLACE")) != null' > /dev/null ||
    fail "the list did not ask for the service desk's types: $body"

  # Every card's tag shows its status's icon (none for drafts and closed claims).
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCard || fail "the list shows no card"
  _cards_carry_their_glyphs

  # The six tabs, and "В работе" asks for the claims in work.
  local tabs
  tabs=$(at ClaimsTabs)
  [ -n "$tabs" ] || fail "the list shows no tabs"
  local seen
  seen=$(request_count "$LIST_PATH")
  local six
  six=$(at ClaimsTab-5)
  [ -n "$six" ] || fail "the service desk's list shows fewer than six tabs"
  _click_tab 1
  wait_requests "$LIST_PATH" $((seen + 1))
  body=$(stand_get "/_stand/requests?path=$LIST_PATH" | jq -c '.[-1].body | fromjson')
  echo "$body" | jq -e '.filters[0] == {"field":"status","operator":"IN","values":["IN_WORK"]}' > /dev/null ||
    fail "the \"В работе\" tab did not ask for the claims in work: $body"
  _cards_carry_their_glyphs

  # So does the tag over a claim: registered (102) and done (103).
  local claim glyph
  for claim in 102:e8f9 103:e85b; do
    route_command "go /services/self-services/request-8888/details/${claim%:*}?type=all"
    wait_until "$E2E_TIMEOUT" _reached "/services/self-services/request-8888/details/${claim%:*}?type=all" ||
      fail "claim ${claim%:*} did not open"
    wait_until "$E2E_TIMEOUT" _tag_glyph "${claim#*:}" ||
      fail "the tag of claim ${claim%:*} shows no icon ${claim#*:}: $(widgets ClaimStatusTag)"
  done
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_reached() {
  locations | grep -qxF "$1"
}

# _cards_carry_their_glyphs: each shown card names the icon its status's tag paints.
_cards_carry_their_glyphs() {
  local line name status want
  while IFS= read -r line; do
    name=$(sed -n 's/.* name=\([^ ]*\) .*/\1/p' <<< "$line")
    status=$(cut -d, -f2 <<< "$name" | sed 's/^_//; s/_/ /g')
    case "$status" in
      "В работе" | "Зарегистрирована" | "Идет проверка") want=e8f9 ;;
      "Проверка не пройдена" | "Отклонена") want=e895 ;;
      "Выполнена") want=e85b ;;
      *) want= ;;
    esac
    if [ -n "$want" ]; then
      grep -qF " glyph=$want " <<< "$line" || fail "the card $name shows no icon $want: $line"
    else
      if grep -qF " glyph=" <<< "$line"; then fail "the card $name shows an icon: $line"; fi
    fi
  done < <(widgets ClaimCard)
}

_tag_glyph() {
  widgets ClaimStatusTag | grep -qF " glyph=$1 "
}

# _click_tab INDEX: a click on the list's tab at that place.
_click_tab() {
  click_widget "ClaimsTab-$1"
}

e2e_main flow "$@"
