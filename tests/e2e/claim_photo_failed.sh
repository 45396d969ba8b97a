#!/usr/bin/env bash
# An answer whose photo cannot be sent: on claim 101's answer page, ivan.petrov picks an empty
# "empty.png" and a photo and types a text. The empty file's tile says its preview cannot be
# drawn, not that an upload failed; "Отправить ответ" writes the comment and sends the photo, and
# "Не удалось добавить некоторые фотографии" tells of the empty one, which stays marked on the page,
# with no check asked. Once its tile is removed (and "Добавить фото" opens its menu again), one more
# press asks for the check and the program is back on the claim with "Ответ отправлен".
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/photo.png" empty="$HOME/Pictures/empty.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=3E7BBF" -o "$picture" ||
    fail "the stand drew no picture"
  : > "$empty"
  start_signed_in

  route_command "go /services/self-services/request-8888?type=all"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimsList || fail "the service desk's list shows no claims"
  route_command "go /services/self-services/request-8888/details/101?type=all"
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentsHistoryHeader || fail "the claim shows no thread"
  wheel_into_view ClaimCommentsHistoryHeader
  click_settled ClaimCommentsHistoryHeader
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentReply || fail "the opened thread shows no \"Ответить\""
  wheel_into_view ClaimCommentReply
  click_settled ClaimCommentReply
  wait_until "$E2E_TIMEOUT" _widget_shown ClaimCommentText || fail "the answer's page shows no field"
  click_widget ClaimCommentText
  slow_type "Monitor works again"
  # Both in one go through the computer's file dialog: its folder first, then the two names.
  _pick_two "$HOME/Pictures" empty.png photo.png
  wait_until "$E2E_TIMEOUT" _tiles 2 || fail "the page shows not two tiles: $(widgets AttachFilesNodeGrid)"
  # The empty file's preview cannot be drawn: that is no failed upload.
  if widgets AttachFilesNodeGrid | grep -q 'Не удалось загрузить'; then
    fail "a picked file's preview reads as a failed upload: $(widgets AttachFilesNodeGrid)"
  fi

  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _shows_text "Не удалось добавить некоторые фотографии" ||
    fail "no dialog told of the photo that was not sent: $(widgets | grep -E 'Modal|Dialog' | head)"
  _status_checks 0 || fail "the check was asked for with a photo missing"
  [ "$(_uploads | grep -c .)" -eq 1 ] || fail "not one upload: $(_uploads)"
  click_at @idModalBtn "Хорошо"
  wait_until "$E2E_TIMEOUT" _no_dialog || fail "the dialog stayed after \"Хорошо\""
  # The photo sent shows as stored; the empty file stays with its tile, to be removed.
  _tiles 2 || fail "the page shows not the sent photo and the failed file: $(widgets removeFile)"
  local xy
  xy=$(_remove_of empty.png)
  [ -n "$xy" ] || fail "the failed file's tile went: $(widgets removeFile)"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _tiles 1 || fail "the failed tile stayed: $(widgets removeFile)"
  [ -z "$(_remove_of empty.png)" ] || fail "the wrong tile went: $(widgets removeFile)"
  # "Добавить фото" a second time opens its menu again; Escape closes it and keeps the tile. The
  # tiles pushed the button down to the page's foot, under its send button: the page scrolls on.
  local field
  field=$(at ClaimCommentText)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $field click --repeat 5 --delay 100 5
  sleep 0.5
  click_settled @idAddFilesBtn
  wait_until "$E2E_TIMEOUT" _widget_shown @idChoosePhotoBtn || fail "\"Добавить фото\" a second time opens no menu"
  key Escape
  wait_until "$E2E_TIMEOUT" _menu_gone || fail "Escape leaves the photo menu open"
  _tiles 1 || fail "the menu's Escape took the tile: $(widgets removeFile)"
  click_widget ClaimCreationSubmit
  wait_until "$E2E_TIMEOUT" _stands_at '/services/self-services/request-8888/details/101?type=all' ||
    fail "the program did not go back to the claim: $(locations | tail -n 1)"
  wait_until "$E2E_TIMEOUT" _shows_text "Ответ отправлен" || fail "no \"Ответ отправлен\""
  _status_checks 1 || fail "not one check asked for: $(stand_get /_stand/claims/received)"
  [ "$(_uploads | grep -c .)" -eq 1 ] || fail "the photo went again: $(_uploads)"
  no_crash_in_log
}

# _pick_two FOLDER NAME NAME: "Добавить фото" → "Выбрать фото", the folder opened in the file
# dialog and both files chosen there at once.
_pick_two() {
  wheel_into_view @idAddFilesBtn
  click_settled @idAddFilesBtn
  wait_until "$E2E_TIMEOUT" _widget_shown @idChoosePhotoBtn || fail "the photo menu offers no \"Выбрать фото\""
  click_settled @idChoosePhotoBtn
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите файлы для прикрепления" |
    head -n 1) || true
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  type_text "$1/"
  key Return
  sleep 0.5
  type_text "\"$2\" \"$3\""
  key Return
  window_focus
  wait_until "$E2E_TIMEOUT" _tiles 2 || fail "the two picked files show no two tiles: $(widgets AttachFilesNodeGrid)"
}
_shows_text() {
  widgets | grep -q "text=$1"
}
_menu_gone() {
  ! _widget_shown @idChoosePhotoBtn
}
_no_dialog() {
  [ -z "$(at @idModalBtn)" ]
}
# _tiles N: the answer's page shows N picked files' tiles.
_tiles() {
  [ "$(widgets removeFile | grep -c '^removeFile ')" -eq "$1" ]
}
# _remove_of NAME: "x y" of the remove button of that file's tile.
_remove_of() {
  widgets removeFile | awk -v name="name=Удалить_$1" '
    !found && index($0, name) { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1; break } }'
}
_status_checks() {
  [ "$(stand_get /_stand/claims/received | jq '[.received[] | select(.route == "status/comment")] | length')" -eq "$1" ]
}
_uploads() {
  stand_get /_stand/file-storage/uploads | jq -c '.[] | select(.id != null) | .id'
}

e2e_main flow "$@"
