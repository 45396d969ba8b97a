#!/usr/bin/env bash
# ivan.petrov proposes an idea, without files, while the back end is away: "Создать идею" on the
# wizard's last step opens the no-connection page. The stand comes back and "Обновить" sends it:
# the stand records one new idea, "Спасибо за идею, …" shows and its button leaves the wizard for
# his ideas. No second sending, no English failure text.
source "$(dirname "$0")/lib.sh"

IDEAS=/idea-kvarzel/api/v1
TITLE="Зарядки для самокатов"

flow() {
  stand_start
  local port=$STAND_PORT
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Светлица\""
  wheel_to_tile _tile
  wait_location /services/your-ideas
  wait_until "$E2E_TIMEOUT" _create_shown || fail "the main page shows no \"Создать идею\""
  click_widget YourIdeasMainPage__createIdeaOrVote
  wait_location /services/your-ideas/create

  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Обнаружен черновик" || fail "his draft was not offered"
  click_settled @idCancelBtn
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__categoryItem "Вся организация" ||
    fail "the wizard did not start over on its scope: $(widgets IdeaCreationPage__categoryItem)"
  click_settled IdeaCreationPage__categoryItem "Вся организация"
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__categoryItem "Офис и рабочие места" ||
    fail "no categories: $(widgets IdeaCreationPage__categoryItem | tr '\n' '|')"
  click_settled IdeaCreationPage__categoryItem "Офис и рабочие места"
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__categoryItem "Парковка" || fail "no sub-categories"
  click_settled IdeaCreationPage__categoryItem "Парковка"

  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCreationPage__title || fail "the form did not open"
  click_widget IdeaCreationPage__title
  slow_type "$TITLE"
  sleep 1
  mark_focus
  key Tab
  wait_focus IdeaCreationPage__description
  slow_type "Поставить зарядные станции у парковки"
  # Tab goes on to the effect's kinds, which the page brings clear of its bottom bar.
  # Once the last Cyrillic letter is in: the keymap it switched to is switched back first.
  sleep 1
  mark_focus
  key Tab
  wait_focus ZanthDropdown
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-1 || fail "the effect's kinds did not open"
  click_settled DropdownItem-1
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__checkboxTile "Эффект за счет экономии времени" ||
    fail "no economy form"
  # The box is the next Tab stop, which the page brings clear of its bottom bar; Space sets it
  # and opens the time part's fields.
  mark_focus
  key Tab
  wait_focus ZanthCheckbox
  mark_focus
  key space
  wait_focus ZanthCheckbox
  key Tab
  xdotool type --delay 100 "10"
  key Tab
  xdotool type --delay 100 "3"
  wait_until "$E2E_TIMEOUT" _card_reads "2 408 250 рублей" || fail "the time part reads $(widgets IdeaEffectStatistic | tr '\n' '|')"

  # The card reads the figure once the complete form's bar is redrawn: "Далее" takes a plain click.
  click_widget IdeaCreationPage__next
  wait_until "$E2E_TIMEOUT" _widget_shown @idAddFilesBtn || fail "the files step did not open"
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCreationPage__confirm || fail "the last step offers no \"Создать идею\""
  sleep 0.5
  stand_stop
  click_widget IdeaCreationPage__confirm
  wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "the sending opened no no-connection page"
  stand_start "$port"
  sleep 0.5
  click_widget noConnectionButton
  wait_until "$E2E_TIMEOUT" _thanks_shown || fail "no thanks after the retry: $(widgets @idModalTitle | tr '\n' '|')"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _wizard_left || fail "the wizard stayed: $(locations | tail -n 3 | tr '\n' ' ')"
  sleep 1
  local created
  created=$(stand_get "/_stand/requests?path=$IDEAS/idea" | jq '[.[] | select((.method == "POST" or .method == "PUT") and .path == "'"$IDEAS"'/idea")]')
  [ "$(jq length <<< "$created")" = 1 ] || fail "the idea was sent $(jq length <<< "$created") times"
  jq -e '.[0].method == "POST" and (.[0].body | fromjson | .sName == "'"$TITLE"'")' <<< "$created" > /dev/null ||
    fail "the idea went out as $(jq -c '.[0] | {method, body}' <<< "$created")"
  if widgets | grep -qE 'text=[^ ]*HTTP|Произошла ошибка'; then
    fail "a failure was shown: $(widgets | grep -E 'HTTP|Произошла ошибка')"
  fi
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_thanks_shown() {
  widgets @idModalTitle | grep -qF "Спасибо за идею"
}
_wizard_left() {
  ! _widget_shown IdeaCreationPage__confirm && locations | tail -n 1 | grep -qv '/services/your-ideas/create'
}

# The wheel over the page until the widget stands in the upper half, clear of the bottom bar.
_wheel_to_middle() {
  local geometry top height xy
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW") || fail "no geometry of the window"
  top=$(sed -n 's/^Y=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  for _ in $(seq 30); do
    xy=$(at "$1")
    [ -n "$xy" ] || fail "no $1 to bring up"
    [ "${xy#* }" -le $((top + height - 140)) ] && { sleep 0.3; return 0; }
    # In the page's side margin: a text field under the pointer would take the wheel itself.
    xdotool mousemove $((${xy% *} - 405)) $((top + height / 2)) click 5
    sleep 0.2
  done
  fail "$1 never came up (at $xy)"
}
# A click a little above the widget's centre: the bottom bar may cover its lower half.
_click_above() {
  local xy
  xy=$(at "$1")
  [ -n "$xy" ] || fail "nothing $1 to click"
  xdotool mousemove --sync "${xy% *}" $((${xy#* } - $2)) click 1
}
_tile() {
  local tile
  tile=$(at @idBusinessIdeaCard)
  [ -n "$tile" ] || tile=$(at @idServicesCard "Светлица")
  echo "$tile"
}
_tile_shown() {
  [ -n "$(_tile)" ]
}
_card_reads() {
  widgets IdeaEffectStatistic | grep -qF "$1"
}
_confirm_enabled() {
  [ -n "$(at IdeaCreationPage__confirm)" ] && widgets AttachFilesNodeGrid | grep -q .
}
_create_shown() {
  widgets YourIdeasMainPage__createIdeaOrVote | grep -qF "text=Создать идею"
}
_card_shown() {
  widgets IdeaCard | grep -qF "$1"
}

e2e_main flow "$@"
