#!/usr/bin/env bash
# A new group's photo as ivan.petrov chooses it: "Выбрать фотографию" opens the computer's file
# dialog, the picture's path typed there goes to the cropper, whose check hands a cropped JPEG of
# the attachments folder to the form; "Сделать снимок" opens the camera page over the test
# pattern, and its photo goes through the cropper the same way.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  mkdir -p "$HOME/Pictures"
  local picture="$HOME/Pictures/team.png"
  curl -sf --max-time 10 "$STAND_URL/pictures/640x480.png?color=3E7BBF" -o "$picture" ||
    fail "the stand drew no picture"
  start_signed_in

  open_new_group_form
  click_widget groupAvatar
  wait_until "$E2E_TIMEOUT" _at_shown ActionsPopupEntry-0 "Выбрать фотографию" ||
    fail "the photo's sheet offers no picture: $(widgets ActionsPopupEntry-0)"
  click_settled ActionsPopupEntry-0 "Выбрать фотографию"
  local dialog
  dialog=$(timeout "$E2E_TIMEOUT" xdotool search --sync --onlyvisible --name "Выберите файлы для прикрепления" |
    head -n 1) || true
  [ -n "$dialog" ] || fail "no file dialog opened"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$dialog"
  type_text "$picture"
  key Return
  crop_and_check_held "$XDG_CACHE_HOME"

  click_widget groupAvatar
  wait_until "$E2E_TIMEOUT" _at_shown ActionsPopupEntry-1 "Сделать снимок" ||
    fail "the photo's sheet offers no snapshot: $(widgets ActionsPopupEntry-1)"
  click_settled ActionsPopupEntry-1 "Сделать снимок"
  take_camera_photo
  crop_and_check_held "$XDG_CACHE_HOME"

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

e2e_main flow "$@"
