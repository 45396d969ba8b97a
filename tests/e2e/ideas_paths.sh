#!/usr/bin/env bash
# ivan.petrov walks "Светлица" where it once went wrong. The main page names the service
# "Светлица". A card of "Все идеи" opens its idea with its title at once, and the title stays when
# the idea's own load fails, after "Хорошо" too. After a failed first load, its retry and a reply
# the program cannot read, "Главный" and back searches once, and "7" typed into the search asks
# for it about a second later. The wizard's title counter reads "101/100" past its limit, the effect
# card reads "2 408 250 рублей", and a PDF picked through "Выбрать фото" is uploaded as an idea's
# file. "Оценить реализацию" on №3 opens the estimate inside the ideas' pane, beside the
# messenger, and "Отправить оценку" with "Да" sends one rating.
source "$(dirname "$0")/lib.sh"

IDEAS=/idea-kvarzel/api/v1

flow() {
  stand_start
  local pdf="$HOME/Pictures/смета.pdf"
  mkdir -p "$HOME/Pictures"
  printf '%%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%%%EOF\n' > "$pdf"
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Светлица\""
  wheel_to_tile _tile
  wait_location /services/your-ideas
  wait_until "$E2E_TIMEOUT" _main_reads "Что такое Светлица" || fail "the main page does not name \"Светлица\""

  # A card opens its idea at once; the idea's own load fails a while later.
  click_widget YourIdeasBottomBar-1
  wait_until "$E2E_TIMEOUT" _card_at "Шкафчики" || fail "\"Все идеи\" shows no idea №7: $(widgets IdeaCard | tr '\n' '|')"
  stand_post /_stand/script "{\"method\": \"GET\", \"path\": \"$IDEAS/idea/7\", \"status\": 404, \"delayMs\": 2500, \"times\": 0,
    \"json\": {\"success\": false, \"errors\": [{\"code\": \"IDEA-E0404\", \"message\": \"Не найден ресурс\"}]}}" > /dev/null
  local card
  card=$(_card_at "Шкафчики")
  # shellcheck disable=SC2086
  click_point $card
  wait_location /services/your-ideas/idea/7
  _detail_reads "Шкафчики для личных вещей" || fail "the detail opened without its idea: $(widgets IdeaDetailPage__frame)"
  [ "$(request_count "$IDEAS/idea/7")" -le 1 ] || fail "the idea was asked for more than once"
  wait_until "$E2E_TIMEOUT" _shows "Произошла ошибка" || fail "the failed load showed no dialog"
  _detail_reads "Шкафчики для личных вещей" || fail "the failure took the idea away: $(widgets IdeaDetailPage__frame)"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _dialog_gone || fail "\"Хорошо\" left the dialog open"
  _detail_reads "Шкафчики для личных вещей" || fail "after \"Хорошо\" the idea is gone: $(widgets IdeaDetailPage__frame)"
  _widget_shown retryButton && fail "the detail offers a retry over its idea"
  click_widget_point @idBackBtn
  wait_until "$E2E_TIMEOUT" _widget_shown YourIdeasTab-1 || fail "the arrow did not lead back to the list: $(locations | tail -n 2 | tr '\n' ' ')"

  # A failed first load, its retry, a reply the program cannot read: the search still searches.
  stand_put /_stand/ideas/fail '{"count": 1}'
  click_widget YourIdeasTab-1
  wait_until "$E2E_TIMEOUT" _widget_shown retryButton || fail "the failed first load offers no \"Повторить\""
  click_widget_point retryButton
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCard || fail "the retry brought no cards"
  stand_post /_stand/script "{\"method\": \"POST\", \"path\": \"$IDEAS/idea/list\", \"json\": {\"success\": true, \"data\": {\"content\": 5}}}" > /dev/null
  click_widget YourIdeasTab-3
  wait_until "$E2E_TIMEOUT" _lists_at_least 4 || fail "the tab asked for no list"
  sleep 1
  local before
  before=$(request_count "$IDEAS/idea/list")
  click_widget YourIdeasBottomBar-0
  wait_until "$E2E_TIMEOUT" _create_shown || fail "\"Главный\" shows no \"Создать идею\""
  click_widget YourIdeasBottomBar-1
  wait_until "$E2E_TIMEOUT" _lists_at_least $((before + 1)) || fail "\"Все идеи\" selected again searched nothing"
  sleep 1.5
  [ "$(request_count "$IDEAS/idea/list")" = $((before + 1)) ] ||
    fail "\"Все идеи\" selected again asked $(( $(request_count "$IDEAS/idea/list") - before )) times"
  click_widget YourIdeasSearch
  xdotool type --delay 150 "7"
  local typed
  typed=$(now_ms)
  wait_until "$E2E_TIMEOUT" _asked '.filter.searchTerm == "7"' || fail "\"7\" typed asked for nothing: $(_bodies)"
  [ $(( $(now_ms) - typed )) -lt 6000 ] || fail "the search for \"7\" came $(( $(now_ms) - typed )) ms after the typing"

  # The wizard: the title's counter past its limit, the effect's figure, a PDF among the photos.
  click_widget YourIdeasBottomBar-0
  wait_until "$E2E_TIMEOUT" _create_shown || fail "the main page shows no \"Создать идею\""
  click_widget YourIdeasMainPage__createIdeaOrVote
  wait_location /services/your-ideas/create
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Обнаружен черновик" || fail "his draft was not offered"
  click_settled @idCancelBtn
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__categoryItem "Вся организация" || fail "the wizard did not start over"
  click_settled IdeaCreationPage__categoryItem "Вся организация"
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__categoryItem "Офис и рабочие места" || fail "no categories"
  click_settled IdeaCreationPage__categoryItem "Офис и рабочие места"
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__categoryItem "Парковка" || fail "no sub-categories"
  click_settled IdeaCreationPage__categoryItem "Парковка"
  wait_until "$E2E_TIMEOUT" _widget_shown IdeaCreationPage__title || fail "the form did not open"
  click_widget IdeaCreationPage__title
  xdotool type --delay 20 "$(printf 'a%.0s' $(seq 1 101))"
  wait_until "$E2E_TIMEOUT" _at_shown LengthLineCounter "101/100" || fail "the counter reads $(widgets LengthLineCounter | tr '\n' '|')"
  key ctrl+a
  xdotool type --delay 50 "Зарядки для самокатов"
  sleep 1
  mark_focus
  key Tab
  wait_focus IdeaCreationPage__description
  slow_type "Поставить зарядные станции у парковки"
  sleep 1
  mark_focus
  key Tab
  wait_focus ZanthDropdown
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-1 || fail "the effect's kinds did not open"
  click_settled DropdownItem-1
  wait_until "$E2E_TIMEOUT" _at_shown IdeaCreationPage__checkboxTile "Эффект за счет экономии времени" || fail "no economy form"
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
  wait_until "$E2E_TIMEOUT" _card_reads "2 408 250 рублей" || fail "the effect card reads $(widgets IdeaEffectStatistic | tr '\n' '|')"
  click_widget IdeaCreationPage__next
  wait_until "$E2E_TIMEOUT" _widget_shown @idAddFilesBtn || fail "the files step did not open"
  click_widget @idAddFilesBtn
  wait_until "$E2E_TIMEOUT" _at_shown ActionsPopupEntry-1 "Выбрать фото" || fail "the add menu offers no photos"
  click_settled ActionsPopupEntry-1 "Выбрать фото"
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите" | head -n 1) || true
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  # The path read back before Return: a letter the loaded X server dropped named no file, the
  # dialog answered with a message box, and the form was sent without the PDF.
  slow_type "$pdf"
  [ "$(focused_text)" = "$pdf" ] || fail "the file dialog's name field holds \"$(focused_text)\""
  key Return
  wait_until "$E2E_TIMEOUT" _dialog_gone || fail "the file dialog stayed open after the PDF's name"
  wait_until "$E2E_TIMEOUT" _confirm_enabled || fail "the picked PDF left the form incomplete"
  click_widget IdeaCreationPage__confirm
  wait_until "$E2E_TIMEOUT" _uploaded || fail "the PDF was not uploaded as an idea's file: $(stand_get /_stand/file-storage/uploads)"
  wait_until "$E2E_TIMEOUT" _widget_shown @idModalBtn || fail "the sending ended in no dialog"
  click_settled @idModalBtn

  # The estimate of №3: a page of the ideas' pane, the messenger beside it.
  route_command "go /services/your-ideas/idea/3"
  wait_location /services/your-ideas/idea/3
  wait_until "$E2E_TIMEOUT" _at_shown IdeaDetailPage__bottomAction "Оценить реализацию" ||
    fail "№3 offers no \"Оценить реализацию\": $(widgets IdeaDetailPage__bottomAction)"
  click_settled IdeaDetailPage__bottomAction "Оценить реализацию"
  wait_location /services/your-ideas/estimate/3
  wait_until "$E2E_TIMEOUT" _widget_shown RatingStar4 || fail "the estimate shows no stars"
  local frame messenger first last
  frame=$(at IdeaEstimatePage__frame)
  messenger=$(at MessengerPage__rooms)
  [ -n "$messenger" ] || fail "the messenger is out of view beside the estimate: $(widgets | grep -i messenger | head -3)"
  [ "${frame% *}" -gt $(( ${messenger% *} + 300 )) ] || fail "the estimate (at $frame) covers the messenger (at $messenger)"
  first=$(at RatingStar0)
  last=$(at RatingStar4)
  [ $(( ${last% *} - ${first% *} )) -lt 400 ] || fail "the stars spread from $first to $last"
  click_widget_point RatingStar4
  wait_until "$E2E_TIMEOUT" _send_enabled || fail "five stars left \"Отправить оценку\" grey"
  click_widget IdeaEstimatePage__send
  wait_until "$E2E_TIMEOUT" _at_shown @idConfirmBtn || fail "\"Отправить оценку\" asked nothing"
  click_settled @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _estimated || fail "the stand recorded no rating"
  sleep 1
  [ "$(_estimates)" = 1 ] || fail "the rating went out $(_estimates) times"

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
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
stand_put() {
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' -d "$2" "$STAND_URL$1" > /dev/null ||
    fail "the stand refused PUT $1"
}
_shows() {
  widgets | grep -qF "text=$1"
}
_main_reads() {
  widgets YourIdeasMainPage__frame | grep -qF "$1"
}
_card_at() {
  widgets IdeaCard | awk -v want="$1" 'index($0, want) && !found { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1 } }'
}
_detail_reads() {
  widgets IdeaDetailPage__frame | grep -qF "$1"
}
_dialog_gone() {
  ! widgets @idModalBtn | grep -q .
}
_create_shown() {
  widgets YourIdeasMainPage__createIdeaOrVote | grep -qF "text=Создать идею"
}
_lists_at_least() {
  [ "$(request_count "$IDEAS/idea/list")" -ge "$1" ]
}
_bodies() {
  stand_get "/_stand/requests?path=$IDEAS/idea/list" | jq -c '[.[] | .body]'
}
_asked() {
  stand_get "/_stand/requests?path=$IDEAS/idea/list" | jq -e "[.[] | .body | fromjson? | select($1)] | length > 0" >/dev/null
}
_card_reads() {
  widgets IdeaEffectStatistic | grep -qF "$1"
}
_confirm_enabled() {
  [ -n "$(at IdeaCreationPage__confirm)" ] && widgets AttachFilesNodeGrid | grep -q .
}
# _dialog_gone: no file dialog shows.
_dialog_gone() {
  [ -z "$(xdotool search --onlyvisible --name "Выберите" 2>/dev/null)" ]
}
_uploaded() {
  stand_get /_stand/file-storage/uploads |
    jq -e '[.[] | select(any(.fields[]; .name == "objType" and .value == "idea"))] | length >= 1' > /dev/null
}
_send_enabled() {
  widgets IdeaEstimatePage__send | grep -q .
}
_estimates() {
  stand_get "/_stand/requests?path=$IDEAS/idea/estimate" | jq '[.[] | select(.method == "POST")] | length'
}
_estimated() {
  [ "$(_estimates)" -ge 1 ]
}

e2e_main flow "$@"
