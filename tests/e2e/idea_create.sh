#!/usr/bin/env bash
# ivan.petrov proposes an idea: "Создать идею" in "Светлица" meets his stored draft, whose question
# he answers "Отменить", so the draft is deleted and the wizard starts over; the whole organisation,
# a category without children, a title, a description and a time saving of 10 operations of 3
# minutes ("2 408 250 рублей"), then a picture through the file dialog and the sending. The idea
# goes to the virus check with its file and shows among "Мои идеи". The stand saw the draft's
# DELETE, one new idea with its total, one upload of an idea's file and the hand-over with files.
source "$(dirname "$0")/lib.sh"

IDEAS=/idea-kvarzel/api/v1
TITLE="Зарядки для самокатов"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/chargers.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=42AB44" -o "$picture" ||
    fail "the stand drew no picture"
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
  click_widget @idAddFilesBtn
  wait_until "$E2E_TIMEOUT" _at_shown ActionsPopupEntry-1 "Выбрать фото" || fail "the add menu offers no photos"
  click_settled ActionsPopupEntry-1 "Выбрать фото"
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите" | head -n 1) || true
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  type_text "$picture"
  key Return
  wait_until "$E2E_TIMEOUT" _confirm_enabled || fail "the picked picture left the form incomplete"
  click_widget IdeaCreationPage__confirm
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Идея принята, идет проверка на вирусы." ||
    fail "no virus-check notice: $(widgets @idModalTitle)"
  if widgets @idModalTitle | grep -qF "Спасибо за идею"; then
    fail "the thanks showed over the virus-check notice"
  fi
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCard || fail "\"Мои идеи\" shows no cards"
  # His ideas come sorted by their stage: the new one, in review, stands below the fold.
  local card
  card=$(at IdeaCard)
  for i in $(seq 1 15); do
    _card_shown "${TITLE// /_}" && break
    xdotool mousemove "${card% *}" "${card#* }" click 5
    sleep 0.3
  done
  _card_shown "${TITLE// /_}" || fail "\"Мои идеи\" shows no new idea: $(widgets IdeaCard | tr '\n' '|')"

  [ "$(stand_get "/_stand/requests?path=$IDEAS/idea/1" | jq '[.[] | select(.method == "DELETE")] | length')" = 1 ] ||
    fail "the draft was not deleted once"
  local created
  created=$(stand_get "/_stand/requests?path=$IDEAS/idea" | jq '[.[] | select(.method == "POST" and .path == "'"$IDEAS"'/idea")]')
  [ "$(jq length <<< "$created")" = 1 ] || fail "the idea was posted $(jq length <<< "$created") times"
  jq -e '.[0].body | fromjson | .economicEffect.totalEconomy == 2408250 and .hasFiles == true and .status == "NEW"' \
    <<< "$created" > /dev/null || fail "the idea went out as $(jq -r '.[0].body' <<< "$created")"
  local uploads
  uploads=$(stand_get /_stand/file-storage/uploads)
  [ "$(jq '[.[] | select(any(.fields[]; .name == "objType" and .value == "idea"))] | length' <<< "$uploads")" = 1 ] ||
    fail "the stand took no single upload of an idea's file: $uploads"
  stand_get "/_stand/requests?path=$IDEAS/idea/status" | jq -e '[.[] | .body | fromjson | select(.hasFiles == true)] | length == 1' \
    > /dev/null || fail "the idea was not handed over with its files"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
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
