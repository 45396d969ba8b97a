#!/usr/bin/env bash
# ivan.petrov opens "Почта" from the services grid: the inbox of the stand's mailbox shows its
# newest letters, the wheel down the list asks for the second page, the newest (unread) letter
# opens with its subject and is asked for by its href, Escape leads back to the list where it reads as read,
# the back arrow leaves it when opened again, and the folder panel opens "Проекты".
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Почта\": $(widgets @idServicesCard | sed 's/.*text=//' | tr '\n' '|')"
  local tile
  tile=$(at @idServicesCard "Почта")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $tile click 1
  wait_location /services/mailbox
  wait_until "$E2E_TIMEOUT" _widget_shown MailMessageTile || fail "the mailbox shows no letter"
  local newest
  newest=$(stand_get "/_stand/requests?path=/lumo-email/api/v1/email" | jq -r 'length')
  [ "$newest" -ge 1 ] || fail "the mailbox asked for no page"

  # The wheel down the list reaches its end: the second page is asked for.
  local list i
  list=$(at MailboxPage__messages)
  [ -n "$list" ] || fail "no list of letters"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $list
  for i in $(seq 1 120); do
    _page_asked 1 && break
    xdotool click 5
    sleep 0.05
  done
  wait_until "$E2E_TIMEOUT" _page_asked 1 || fail "scrolling to the end asked for no page 1"

  # Back to the top, the newest letter (unread on the stand) opens.
  for i in $(seq 1 150); do xdotool click 4; done
  sleep 0.5
  # The top row: the list builds rows beyond its viewport too, so the first listed may be hidden.
  local top
  top=$(widgets MailMessageTile | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[2], xy[1] } }' |
    sort -n | head -n1)
  [ -n "$top" ] || fail "no letter to open"
  local opened
  opened=$(widgets MailMessageTile | grep -F "at=${top#* },${top% *} " | sed -n 's/.* name=\([^ ]*\) .*/\1/p')
  [[ $opened == *,_не_прочитано ]] || fail "the newest letter is not unread: $opened"
  xdotool mousemove --sync "${top#* }" "${top% *}" click 1
  wait_location /services/mailbox/message
  wait_until "$E2E_TIMEOUT" _widget_shown MailboxMessageSubject || fail "the letter shows no subject"
  local fetched
  fetched=$(stand_get /_stand/mail/fetched | jq -r '.fetched | length')
  [ "$fetched" -ge 1 ] || fail "the letter's href never reached /email/message"
  # Escape leaves the letter, after a mouse click opened it.
  key Escape
  wait_log 'lumo\.router: back to /services/mailbox$'
  wait_until "$E2E_TIMEOUT" _reads_read "${opened%,_не_прочитано}" || fail "the letter opened still shows unread"
  # Opened again, the letter page's own back arrow leaves it too.
  xdotool mousemove --sync "${top#* }" "${top% *}" click 1
  wait_location /services/mailbox/message
  wait_until "$E2E_TIMEOUT" _widget_shown MailboxMessageSubject || fail "the letter shows no subject the second time"
  click_widget @idBackBtn
  wait_until "$E2E_TIMEOUT" _back_twice || fail "the back arrow did not leave the letter"

  # The panel opens "Проекты".
  click_widget MailboxFoldersButton
  wait_until "$E2E_TIMEOUT" _widget_shown MailboxPage__folders || fail "the folders button opened no panel"
  # The sheet slides in: its row is clicked where it came to rest, not where it passed by.
  wait_until "$E2E_TIMEOUT" _projects_row_at_rest || fail "the panel lists no \"Проекты\" at rest: $(widgets MailboxFolderRow | tr '\n' '|')"
  local row
  row=$(_projects_row)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $row click 1
  wait_until "$E2E_TIMEOUT" _projects_asked || fail "\"Проекты\" asked for no letters"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_projects_row() {
  local row
  row=$(at MailboxFolderRow "Проекты")
  [ -n "$row" ] || row=$(at @MailboxFolderRow "Проекты")
  echo "$row"
}
_projects_row_at_rest() {
  local first second
  first=$(_projects_row)
  [ -n "$first" ] || return 1
  sleep 0.3
  second=$(_projects_row)
  [ "$first" = "$second" ]
}
_back_twice() {
  [ "$(grep -c 'lumo\.router: back to /services/mailbox$' "$MOBILE_LOG")" -ge 2 ]
}
_reads_read() {
  widgets MailMessageTile | grep -qF "name=$1,_прочитано "
}
_tile_shown() {
  [ -n "$(at @idServicesCard "Почта")" ]
}
_page_asked() {
  stand_get "/_stand/requests?path=/lumo-email/api/v1/email" |
    jq -e --arg p "page=$1&" '[.[] | select(.path | endswith("/email")) | select((.query + "&") | contains($p))] | length > 0' >/dev/null
}
_projects_asked() {
  stand_get "/_stand/requests?path=/lumo-email/api/v1/email" |
    jq -e '[.[] | select(.path | endswith("/email")) | select(.body | contains("5A1F0C3E21B4D9A0C32587F2004B7A11"))] | length > 0' >/dev/null
}

e2e_main flow "$@"
