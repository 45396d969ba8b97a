#!/usr/bin/env bash
# A direct invitation Natalia sent has no name of its own: the invitations page reads it by her
# name, and once declined its row in "Архивные чаты" still does, though the server names it no more.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local ivan room
  ivan=$(stand_get /_stand/homeserver/users/ivan.petrov@go.lumo.test | jq -r .user_id)
  room=$(stand_post /_stand/homeserver/rooms "{\"creator\": \"natalia.belova@go.lumo.test\",
    \"preset\": \"trusted_private_chat\", \"is_direct\": true, \"invite\": [\"$ivan\"]}" | jq -r .room_id)
  [ -n "$room" ] && [ "$room" != null ] || fail "the stand made no invitation"
  start_signed_in
  route_command "go /messenger/invitations"
  wait_until "$E2E_TIMEOUT" _invitation_shown "Белова Наталья" ||
    fail "the invitation does not read its inviter's name: $(_titles | tr '\n' '|')"
  local xy
  xy=$(_decline_of "Белова Наталья")
  [ -n "$xy" ] || fail "the invitation has no decline button"
  # The archive is loaded again a second after a leave: the row must read the name after that too.
  # Counted from before the click, as that load can come before the list drops the row.
  local before
  before=$(_archive_loads)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _left || fail "declining sent no leave"
  wait_until "$E2E_TIMEOUT" _invitation_gone "Белова Наталья" || fail "the declined invitation stays listed"
  route_command "go /messenger/archive"
  wait_location /messenger/archive
  wait_until "$E2E_TIMEOUT" _archive_loaded_since "$before" || fail "the archive was not loaded after the leave"
  wait_until "$E2E_TIMEOUT" _archive_row_shown "Белова Наталья" ||
    fail "the declined invitation's archive row does not read its inviter's name: $(_titles | tr '\n' '|')"
}

# The rows' titles of the page in front: the invitations' and the archive's, whose rows are not
# the home list's (they stand right of the column).
_titles() {
  widgets @idRowTitle | awk '$1 == "@idRowTitle" { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ",") }
    if (xy[1] > 450) print substr($0, index($0, "text=") + 5) }'
}
_invitation_shown() {
  _titles | grep -qxF "$1"
}
_invitation_gone() {
  ! _invitation_shown "$1"
}
_archive_row_shown() {
  _titles | grep -qxF "$1"
}
# _decline_of TITLE: "x y" of the decline button on the row of that title.
_decline_of() {
  widgets | awk -v want="$1" '
    $1 == "@idRowTitle" && substr($0, index($0, "text=") + 5) == want { for (i = 2; i <= NF; i++) if ($i ~ /^in=/) row = substr($i, 4) }
    $1 == "@idDeclineInvitation" { for (i = 2; i <= NF; i++) { if ($i ~ /^in=/) host = substr($i, 4); if ($i ~ /^at=/) at = substr($i, 4) }
      split(at, xy, ","); buttons[host] = xy[1] " " xy[2] }
    END { if (row in buttons) print buttons[row] }'
}
_left() {
  requests /_matrix/client/v3/rooms/ | grep -q '/leave"'
}
# The archive's loads: syncs that ask for left rooms with no "since".
_archive_loads() {
  requests /_matrix/client/v3/sync | grep -c not_rooms || true
}
_archive_loaded_since() {
  [ "$(_archive_loads)" -gt "$1" ]
}

e2e_main flow "$@"
