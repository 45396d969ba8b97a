#!/usr/bin/env bash
# The folder tab's menu: "Удалить папку" on "Работа" asks in a dialog, and the menu, gone, is not
# drawn under it: the dialog's blurred backdrop is taken again once the menu has closed, so no
# red of the menu's "Удалить папку" row is left on the screen where the menu stood.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  start_signed_in
  wait_until "$E2E_TIMEOUT" _tab_shown "Работа" || fail "no folder tab \"Работа\""
  local xy
  xy=$(_tab_at "Работа")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 3
  wait_until "$E2E_TIMEOUT" _widget_shown quickActionsOverlay || fail "a right click opened no menu on the tab"
  wait_until "$E2E_TIMEOUT" _row_shown "Удалить папку" || fail "the menu offers no \"Удалить папку\""
  # The row "Удалить папку" is drawn in red: where it stands, the screen shows red while it is open.
  MENU_BOX=$(widgets @idQuickAction | awk '$1 == "@idQuickAction" && /text=Удалить папку$/ { for (i = 2; i <= NF; i++) if ($i ~ /^box=/) { print substr($i, 5); exit } }')
  [ -n "$MENU_BOX" ] || fail "the row \"Удалить папку\" is not listed"
  wait_until "$E2E_TIMEOUT" _menu_drawn || fail "the menu's red row is not seen on the screen while it is open"
  xy=$(_row_at "Удалить папку")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "\"Удалить папку\" asked nothing"
  wait_until "$E2E_TIMEOUT" _menu_gone || fail "the menu's widgets stay under the dialog"
  wait_until "$E2E_TIMEOUT" _menu_not_drawn || fail "the menu stays drawn under the dialog: $(_red_in_menu_box) red pixels in its box"
}

# _red_in_menu_box: succeeds when a shot of the screen holds red in the box of the menu's
# destructive row; prints the count.
_red_in_menu_box() {
  gst-launch-1.0 -q ximagesrc num-buffers=1 ! videoconvert ! video/x-raw,format=RGB ! \
    filesink location="$E2E_DIR/shot.rgb" > /dev/null 2>&1 || return 2
  python3 - "$E2E_DIR/shot.rgb" "$MENU_BOX" <<'PY'
import sys
shot = open(sys.argv[1], "rb").read()
x, y, w, h = (int(v) for v in sys.argv[2].split(","))
width = 1280
red = 0
for row in range(max(0, y), y + h):
    for col in range(max(0, x), min(width, x + w)):
        i = (row * width + col) * 3
        r, g, b = shot[i], shot[i + 1], shot[i + 2]
        # Blurred and dimmed under the dialog's backdrop the row's red is faint, but red still.
        if r - max(g, b) > 8:
            red += 1
print(red)
sys.exit(0 if red >= 20 else 1)
PY
}
_menu_drawn() {
  _red_in_menu_box > /dev/null
}
_menu_not_drawn() {
  _red_in_menu_box > /dev/null
  [ $? -eq 1 ]
}

_menu_gone() {
  ! widgets | grep -qE '^quickActions(Overlay)? '
}
_tab_at() {
  widgets | awk -v want="name=$1" '$1 == "@idFolderTabs" && index($0, want) { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; exit } }'
}
_tab_shown() {
  [ -n "$(_tab_at "$1")" ]
}
_row_at() {
  widgets | awk -v want="$1" '$0 ~ ("text=" want "$") || $0 ~ ("name=" want " ") { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; exit } }'
}
_row_shown() {
  [ -n "$(_row_at "$1")" ]
}

e2e_main flow "$@"
