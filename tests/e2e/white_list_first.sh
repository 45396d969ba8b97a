#!/usr/bin/env bash
# anna.sokolova, a VIP user with no white list, opens the home menu's "Создать Белый список", ticks
# Petrov in the picker and presses its own button: the stand records the list's PUT with him, the
# white list page shows him, and the program runs on.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" "$STAND_URL/_stand/homeserver/world" > /dev/null ||
    fail "the stand did not take the world with a VIP user"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in anna.sokolova 'Sokol#77spring'
  wait_location /login/sms-check
  wait_focus smsCodeField
  type_text 482915
  set_pin 24680
  reach_shell
  after sync first_sync
  # Her onboarding is due; "Пропустить" ends it.
  wait_location /on-boarding
  wait_until "$E2E_TIMEOUT" _widget_shown OnBoardingSkipButton || fail "the onboarding shows no \"Пропустить\""
  click_widget OnBoardingSkipButton
  wait_location /messenger

  wait_until "$E2E_TIMEOUT" _widget_shown '@idActionBtn' || fail "the home page shows no menu button"
  click_widget '@idActionBtn'
  wait_until "$E2E_TIMEOUT" _widget_shown menuWhiteList || fail "the menu shows no white list item"
  # The menu glides into place: its item is pressed once it stands still.
  wait_until 10 _item_settled menuWhiteList || fail "the menu's white list item never came to rest"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $SETTLED click 1
  wait_until "$E2E_TIMEOUT" _widget_shown '@idSearchFIO' || fail "the menu's item opened no picker"
  click_widget '@idSearchFIO'
  pick "Петров" "Петров Иван" 1
  wait_until "$E2E_TIMEOUT" _widget_shown '@idNextBtn' || fail "ticking Petrov showed the picker no button"
  click_widget '@idNextBtn'

  wait_until "$E2E_TIMEOUT" _whitelist_put || fail "the stand saw no PUT of the white list"
  local body
  body=$(stand_get "/_stand/requests?path=/_matrix/client/api/v1/whitelist" |
    jq -c '[.[] | select(.method == "PUT")] | .[0].body')
  echo "e2e: whitelist PUT $body"
  grep -q 'ivan.petrov' <<< "$body" || fail "the white list saved is not Petrov's: $body"
  wait_until "$E2E_TIMEOUT" _seen_location /messenger/white_list ||
    fail "the white list page was not shown: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _listed "Петров Иван" ||
    fail "the white list page does not show Petrov: $(widgets MatrixProfileWithCheckboxListTile | tr '\n' '|')"
  no_crash_in_log
  mobile_close
  after quit clean_exit
}

# _item_settled NAME: the widget reads the same place twice, 0.2 s apart; SETTLED is that place.
_item_settled() {
  local first
  first=$(at "$1")
  sleep 0.2
  SETTLED=$(at "$1")
  [ -n "$first" ] && [ "$first" = "$SETTLED" ]
}

# _listed NAME: a row of the white list page reads the name.
_listed() {
  widgets MatrixProfileWithCheckboxListTile | grep -qF "$1"
}
_whitelist_put() {
  [ "$(stand_get "/_stand/requests?path=/_matrix/client/api/v1/whitelist" |
    jq '[.[] | select(.method == "PUT")] | length')" -ge 1 ]
}

# pick TERM NAME COUNT: the directory searched for the term, the person ticked, COUNT ticked then
# (the title counts them).
pick() {
  local try
  for try in 1 2 3; do
    slow_type "$1"
    key Return
    wait_until 15 _row_shown "$2" && break
    echo "e2e: the search for $1 listed no $2 on try $try: typed again"
  done
  _row_shown "$2" || fail "the search for $1 listed no $2: $(rows)"
  local row
  row=$(rows | awk -F'\t' -v n="$2" '!found && $3 == n { print; found = 1 }')
  xdotool mousemove --sync "$(cut -f1 <<< "$row")" "$(cut -f2 <<< "$row")" click 1
  wait_until "$E2E_TIMEOUT" _ticked "$3" || fail "clicking $2 did not make $3 ticked"
}
_ticked() {
  widgets | grep -cF "text=Белый список ($1)" > /dev/null
}

e2e_main flow "$@"
