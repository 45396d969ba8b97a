#!/usr/bin/env bash
# ivan.petrov's mailbox: an unread letter made current by the keys uncovers "Прочесть" with Left,
# and Enter on it marks the letter read on the stand, without opening it; the row stays, read, and
# offers no pane any more.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  route_command "go /services/mailbox"
  wait_location /services/mailbox
  wait_until "$E2E_TIMEOUT" _unread_shown || fail "the mailbox shows no unread letter: $(_names)"
  sleep 1
  local fetched
  fetched=$(stand_get /_stand/mail/fetched | jq -r '.fetched | length')
  # With the keys on the list, Down makes a letter current and Left uncovers its end pane.
  local tabs
  for tabs in $(seq 1 8); do
    _focused MailboxPage__messages && break
    key Tab
    sleep 0.3
  done
  wait_focus 'MailboxPage__messages' 5
  key Down
  sleep 0.3
  key Left
  wait_until "$E2E_TIMEOUT" _pane_shown || fail "Left uncovered no \"Прочесть\""
  [ "$(stand_get /_stand/mail/fetched | jq -r '.fetched | length')" = "$fetched" ] || fail "Left itself opened the letter"
  local unread
  unread=$(_unread)
  key Return
  wait_until "$E2E_TIMEOUT" _marked "$fetched" || fail "\"Прочесть\" marked nothing on the stand"
  # One row of those unread reads as read now, and stays in the list.
  wait_until "$E2E_TIMEOUT" _one_read_of "$unread" || fail "no row of the unread went read: $(_names)"
  [ -z "$(at SwipePanes__button)" ] || fail "a read letter still offers its pane"
  locations | tail -n1 | grep -qx /services/mailbox || fail "\"Прочесть\" left the mailbox for $(locations | tail -n1)"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_names() {
  widgets MailMessageTile | sed -n 's/.* name=\([^ ]*\) .*/\1/p' | tr '\n' '|'
}
_unread_shown() {
  widgets MailMessageTile | grep -qF ',_не_прочитано '
}
_pane_shown() {
  [ -n "$(at SwipePanes__button)" ]
}
_marked() {
  [ "$(stand_get /_stand/mail/fetched | jq -r '.fetched | length')" -gt "$1" ]
}
_unread() {
  widgets MailMessageTile | sed -n 's/.* name=\([^ ]*\),_не_прочитано .*/\1/p'
}
# _one_read_of NAMES: exactly one of these rows reads as read.
_one_read_of() {
  local read
  read=$(widgets MailMessageTile | sed -n 's/.* name=\([^ ]*\),_прочитано .*/\1/p' | grep -cxF -f <(printf '%s\n' "$1") || true)
  [ "$read" = 1 ]
}

e2e_main flow "$@"
