#!/usr/bin/env bash
# ivan.petrov's mailbox by the mouse: an unread letter dragged a little to the left uncovers
# "Прочесть" without opening or marking the letter, and a click on it marks the letter read on the
# stand; a
# letter dragged on past half the row marks itself read at once, the row springing back. Each row
# stays, read, in the mailbox.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/mailbox"
  wait_location /services/mailbox
  wait_until "$E2E_TIMEOUT" _unread_shown || fail "the mailbox shows no unread letter: $(_names)"
  sleep 1
  local fetched name
  fetched=$(_fetched)
  name=$(_unread | head -n1)
  _drag "$name" 12
  sleep 0.8
  [ "$(_fetched)" = "$fetched" ] || fail "the short drag itself marked or opened the letter"
  _in_mailbox
  # The uncovered pane is drawn by the row, at its right end, which is the list's (and the
  # window's, less the margins): a click there is one on "Прочесть", anywhere else on the letter.
  local right
  right=$(xdotool getdisplaygeometry | cut -d' ' -f1)
  xdotool mousemove --sync $((right - 60)) "$(_row_y "$name")" click 1
  wait_until "$E2E_TIMEOUT" _marked "$fetched" || fail "\"Прочесть\" marked nothing on the stand"
  wait_until "$E2E_TIMEOUT" _read "$name" || fail "$name does not read as read: $(_names)"
  _in_mailbox

  fetched=$(_fetched)
  name=$(_unread | head -n1)
  [ -n "$name" ] || fail "no second unread letter: $(_names)"
  _drag "$name" 45
  wait_until "$E2E_TIMEOUT" _marked "$fetched" || fail "the long drag marked nothing on the stand"
  wait_until "$E2E_TIMEOUT" _read "$name" || fail "$name does not read as read: $(_names)"
  _in_mailbox
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _drag NAME STEPS: presses on the row of that letter and moves left by STEPS of 10 px.
_drag() {
  local xy x y step
  xy=$(widgets MailMessageTile | grep -F " name=$1,_не_прочитано " | head -n1 | sed -n 's/.* at=\([0-9]*\),\([0-9]*\) .*/\1 \2/p')
  [ -n "$xy" ] || fail "no place for the unread letter $1"
  x=${xy% *} y=${xy#* }
  xdotool mousemove --sync "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  for step in $(seq 1 "$2"); do
    xdotool mousemove --sync $((x - step * 10)) "$y"
    sleep 0.03
  done
  sleep 0.2
  xdotool mouseup 1
}
_in_mailbox() {
  locations | tail -n1 | grep -qx /services/mailbox || fail "the mailbox was left for $(locations | tail -n1)"
}
_fetched() {
  stand_get /_stand/mail/fetched | jq -r '.fetched | length'
}
_names() {
  widgets MailMessageTile | sed -n 's/.* name=\([^ ]*\) .*/\1/p' | tr '\n' '|'
}
_unread_shown() {
  widgets MailMessageTile | grep -qF ',_не_прочитано '
}
_unread() {
  widgets MailMessageTile | sed -n 's/.* name=\([^ ]*\),_не_прочитано .*/\1/p'
}
_row_y() {
  widgets MailMessageTile | grep -F " name=$1,_" | head -n1 | sed -n 's/.* at=[0-9]*,\([0-9]*\) .*/\1/p'
}
_marked() {
  [ "$(_fetched)" -gt "$1" ]
}
_read() {
  widgets MailMessageTile | grep -qF " name=$1,_прочитано "
}

e2e_main flow "$@"
