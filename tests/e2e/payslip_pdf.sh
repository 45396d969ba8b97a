#!/usr/bin/env bash
# A payslip as ivan.petrov opens it: the link in "Новости компании" leads to the payslips page,
# October 2023 chosen in its dropdown shows the month's tile, and the tile opens the PDF viewer at
# /services/pdf, which downloads the payslip from the stand once and shows its page. Back from
# the viewer, the downloaded file is gone from the attachments folder. Then a new group's
# "Сделать снимок" opens the camera page over the stand's test pattern; the shutter and the check
# hand the photo to the cropper, whose check hands a JPEG of the attachments folder to the group's
# form. The channel "Жизнь офиса": its photo
# in the details opens the gallery, titled with the channel's name, over the window; Escape closes
# it.
source "$(dirname "$0")/lib.sh"

DOWNLOAD=/lumo-user-auth/api/v1/rl/download
LINK=https://web.example.invalid/home/profile/payslips

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  start_signed_in

  local room
  room=$(room_id "Новости компании")
  [ -n "$room" ] || fail "the stand has no \"Новости компании\""
  route_command "go /messenger/room/${room//:/--}"
  wait_until "$E2E_TIMEOUT" _at_shown @idTextLink "$LINK" || fail "the channel shows no link to the payslips"
  click_at @idTextLink "$LINK"
  # The app's own link opens its page, after the link's sheet where there is one.
  wait_until "$E2E_TIMEOUT" _payslips_or_sheet || fail "the link led nowhere: $(locations | tail -n 3 | tr '\n' ' ')"
  if ! _payslips_shown; then
    click_settled @idLinkAction "Открыть"
  fi
  wait_location /home/profile/payslips

  wait_until "$E2E_TIMEOUT" _widget_shown PayslipsDropdown || fail "the payslips page shows no month picker"
  # A no-break space keeps "с" with the month.
  widgets PayslipsNote | grep -qF "text=Расчетные листы будут доступны начиная с"$'\u00a0'"октября 2023 г." ||
    fail "the page shows no note: $(widgets PayslipsNote)"
  click_widget PayslipsDropdown
  wait_until "$E2E_TIMEOUT" _widget_shown DropdownItem-0 || fail "the month picker opened no list"
  click_widget DropdownItem-0
  wait_until "$E2E_TIMEOUT" _widget_shown PayslipTileButton || fail "choosing October 2023 showed no tile"
  widgets PayslipTileButton | grep -q "Октябрь 2023" || fail "the tile names another month: $(widgets PayslipTileButton)"
  click_widget PayslipTileButton
  wait_location /services/pdf
  wait_requests "$DOWNLOAD" 1 || fail "the viewer asked the stand for no payslip"
  stand_get "/_stand/requests?path=$DOWNLOAD" | jq -c '.[0] | {path, query}' | sed 's/^/e2e: download /'
  wait_until "$E2E_TIMEOUT" _widget_shown PdfViewDocument || fail "the viewer shows no document"
  [ "$(request_count "$DOWNLOAD")" = 1 ] || fail "the viewer downloaded $(request_count "$DOWNLOAD") times"
  local folder="$XDG_CACHE_HOME"
  [ -n "$(find "$folder" -path '*/attachments/payslip-2023-10.pdf' 2>/dev/null)" ] ||
    fail "the payslip is not in the attachments folder: $(find "$folder" -path '*/attachments/*' 2>/dev/null)"

  click_widget @idBackBtn
  wait_log 'lumo\.router: back to /home/profile/payslips$'
  wait_until "$E2E_TIMEOUT" _no_payslip_file "$folder" || fail "the payslip stayed on disk: $(find "$folder" -path '*/attachments/*')"

  camera_part "$folder"
  details_avatar_opens_gallery

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# camera_part FOLDER: the new group's photo taken with the camera page and cropped.
camera_part() {
  open_new_group_form
  click_widget groupAvatar
  wait_until "$E2E_TIMEOUT" _at_shown ActionsPopupEntry-1 "Сделать снимок" ||
    fail "the photo's sheet offers no snapshot: $(widgets ActionsPopupEntry-1)"
  click_settled ActionsPopupEntry-1 "Сделать снимок"
  take_camera_photo
  crop_and_check_held "$1"
}

# The room's photo in its details opens the gallery with that one picture under the room's name.
details_avatar_opens_gallery() {
  local path
  open_room_details "Жизнь офиса"
  path=$ROOM_PATH
  wait_until "$E2E_TIMEOUT" _widget_shown RoomDetailsHeader__avatar || fail "the details show no photo of the channel"
  click_widget RoomDetailsHeader__avatar
  wait_until "$E2E_TIMEOUT" _widget_shown PhotoGalleryPager || fail "the channel's photo opened no gallery"
  widgets PhotoGalleryAppBar | grep -qF "text=#Жизнь офиса" || fail "the gallery is not titled with the channel: $(widgets PhotoGalleryAppBar)"
  _widget_shown PhotoGalleryStrip && fail "one photo shows a strip of thumbnails"
  wait_requests "/_matrix/media/r0/download/lumo.test/office-photo-2" 1 || fail "the gallery never fetched the channel's photo"
  key Escape
  wait_until "$E2E_TIMEOUT" _gallery_closed || fail "Escape left the gallery open"
  locations | tail -n 1 | grep -qxF "$path/details" || fail "closing the gallery left the details: $(locations | tail -n 1)"
}
_gallery_closed() {
  ! _widget_shown PhotoGalleryPager
}

_payslips_shown() {
  locations | grep -qxF /home/profile/payslips
}
_payslips_or_sheet() {
  _payslips_shown || _at_shown @idLinkAction "Открыть"
}
_no_payslip_file() {
  [ -z "$(find "$1" -path '*/attachments/*' -type f 2>/dev/null)" ]
}

e2e_main flow "$@"
