#!/usr/bin/env bash
# ivan.petrov opens "Плюшки" from the services grid, a campaign and its task "Пробежать 5 км",
# presses "Подтвердить выполнение", writes a comment, attaches a picture through the file dialog and
# confirms twice: "Задание принято, идет проверка на вирусы." takes him back to the module, and
# "Профиль" lists the task first under "Мои задания". A competition's "Посмотреть результаты
# соревнования" shows its podium. The stand saw one report with files, one report file uploaded,
# one virus check and the rating's request.
source "$(dirname "$0")/lib.sh"

SERVICE=/lumo-nm/api/v1

flow() {
  stand_start
  start_signed_in
  local picture="$HOME/Pictures/run.png"
  mkdir -p "$HOME/Pictures"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=42AB44" -o "$picture" ||
    fail "the stand made no picture"

  open_services
  open_tile "Плюшки"
  wait_location /services/motivation
  wait_until "$E2E_TIMEOUT" _list_tile_shown "Здоровый образ жизни" ||
    fail "the campaigns tab shows no \"Здоровый образ жизни\": $(widgets MotivationListTile | tr '\n' '|')"
  click_list_tile "Здоровый образ жизни"
  wait_location /services/motivation/campaign/1
  wait_until "$E2E_TIMEOUT" _list_tile_shown "Пробежать 5 км" || fail "the campaign shows no task \"Пробежать 5 км\""
  click_list_tile "Пробежать 5 км"
  wait_location /services/motivation/task/101
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationTaskAction || fail "the task page offers no action"
  click_widget MotivationTaskAction
  wait_location /services/motivation/complete
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationTaskCompleteComment || fail "the form shows no comment field"
  click_widget MotivationTaskCompleteComment
  xdotool type --delay 80 "Ran 5 km by the river"
  wheel_into_view @idAddFilesBtn
  click_widget @idAddFilesBtn
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите файлы для прикрепления" |
    head -n 1) || true
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  type_text "$picture"
  key Return
  window_focus
  wait_until "$E2E_TIMEOUT" _widget_shown AttachFilesNodeGrid || fail "the picked picture shows no tile"

  click_widget MotivationTaskCompleteConfirm
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Подтвердить выполнение" || fail "\"Подтвердить\" asked for no confirmation"
  click_settled @idConfirmBtn
  wait_until "$E2E_TIMEOUT" _at_shown @idModalTitle "Задание принято, идет проверка на вирусы." ||
    fail "no virus-check notice: $(widgets @idModalTitle)"
  click_settled @idModalBtn
  wait_until "$E2E_TIMEOUT" _stands_at /services/motivation || fail "the notice did not lead back to /services/motivation"
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationTabs || fail "the notice led back to no module page"

  click_widget MotivationTab-2
  wait_until "$E2E_TIMEOUT" _first_report_is "Пробежать 5 км" ||
    fail "\"Профиль\" lists no new report first: $(widgets MotivationProfileReport-0)"

  click_widget MotivationTab-0
  wait_until "$E2E_TIMEOUT" _list_tile_shown "Забег на 10 000 шагов" || fail "no competition in the campaigns"
  click_list_tile "Забег на 10 000 шагов"
  wait_location /services/motivation/competition/4
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationCompetitionResults || fail "the competition offers no results"
  click_widget MotivationCompetitionResults
  wait_location /services/motivation/rating
  wait_until "$E2E_TIMEOUT" _widget_shown MotivationRating__winners || fail "the rating shows no podium"

  local created
  created=$(stand_get "/_stand/requests?path=$SERVICE/taskExecution" | jq '[.[] | select(.method == "POST" and .path == "'"$SERVICE"'/taskExecution")]')
  [ "$(jq length <<< "$created")" = 1 ] || fail "the report was posted $(jq length <<< "$created") times"
  jq -e '.[0].body | fromjson | .hasFiles == true' <<< "$created" > /dev/null ||
    fail "the report went out as $(jq -r '.[0].body' <<< "$created")"
  local uploads
  uploads=$(stand_get /_stand/file-storage/uploads)
  [ "$(jq '[.[] | select(any(.fields[]; .name == "objType" and .value == "completedTask"))] | length' <<< "$uploads")" = 1 ] ||
    fail "the stand took no single upload of a report's file: $uploads"
  [ "$(stand_get "/_stand/requests?path=$SERVICE/taskExecution/files-scan" | jq length)" = 1 ] ||
    fail "the report's files were not checked once"
  [ "$(stand_get "/_stand/requests?path=$SERVICE/rating/list" | jq '[.[] | select(.method == "POST")] | length')" -ge 1 ] ||
    fail "the rating was never asked for"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _tile_xy TITLE: "x y" of the module's list tile named by that title.
_tile_xy() {
  widgets MotivationListTile | awk -v name="name=${1// /_}" '
    !found { for (i = 2; i <= NF; i++) if ($i == name) hit = 1
      if (hit) { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1 } }
      hit = 0 }'
}
_list_tile_shown() {
  [ -n "$(_tile_xy "$1")" ]
}
click_list_tile() {
  local xy before=
  for _ in $(seq 50); do
    xy=$(_tile_xy "$1")
    [ -n "$xy" ] && [ "$xy" = "$before" ] && break
    before=$xy
    sleep 0.1
  done
  [ -n "$xy" ] || fail "no tile $1 to click"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
}
_first_report_is() {
  widgets MotivationProfileReport-0 | grep -qF "$1"
}

e2e_main flow "$@"
