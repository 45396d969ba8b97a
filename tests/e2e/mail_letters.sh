#!/usr/bin/env bash
# ivan.petrov reads letters of the stand's mailbox. "Изменения в графике отпусков" signs off with
# its sender's name, no mark of the stand's. A tap on a web link of a letter offers "Открыть",
# which asks "Внимание!" before it goes out; a tap on a "javascript:" link offers only
# "Скопировать ссылку".
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local words
  words=$(printf 'js link %.0s' $(seq 1 60))
  stand_post /_stand/mail/messages "{\"login\": \"ivan.petrov\", \"subject\": \"Скрипт в письме\",
    \"body\": \"<p><a href='javascript:alert(document.cookie)'>$words</a></p>\"}" > /dev/null ||
    fail "the stand took no letter"
  words=$(printf 'web link %.0s' $(seq 1 60))
  stand_post /_stand/mail/messages "{\"login\": \"ivan.petrov\", \"subject\": \"Ссылка в письме\",
    \"body\": \"<p><a href='https://example.com/doc'>$words</a></p>\"}" > /dev/null ||
    fail "the stand took no second letter"
  start_signed_in
  route_command "go /services/mailbox"
  wait_location /services/mailbox
  wait_until "$E2E_TIMEOUT" _tile_shown "Ссылка_в_письме" || fail "the mailbox lists no new letter: $(_tiles)"

  # The web link asks before it goes out.
  _open "Ссылка_в_письме"
  click_widget MailboxMessageBody
  wait_until "$E2E_TIMEOUT" _at_shown @idLinkAction "Открыть" || fail "the web link's sheet offers no \"Открыть\": $(widgets @idLinkAction)"
  _at_shown @idLinkAction "Скопировать ссылку" || fail "the web link's sheet offers no copy: $(widgets @idLinkAction)"
  click_settled @idLinkAction "Открыть"
  wait_until "$E2E_TIMEOUT" _widget_shown @idCancelBtn || fail "\"Открыть\" asked nothing"
  widgets | grep -qF "text=Вы уверенны, что хотите выполнить переход на внешний ресурс «EXAMPLE.COM»?" ||
    fail "the question reads otherwise: $(widgets | grep -F 'text=Вы')"
  click_widget @idCancelBtn
  wait_until "$E2E_TIMEOUT" _gone @idCancelBtn || fail "\"Отмена\" left the question open"
  wait_until "$E2E_TIMEOUT" _gone @idLinkAction || fail "the sheet stayed after the question"
  key Escape
  wait_log 'lumo\.router: back to /services/mailbox$'

  # The script link can only be copied.
  _open "Скрипт_в_письме"
  click_widget MailboxMessageBody
  wait_until "$E2E_TIMEOUT" _at_shown @idLinkAction "Скопировать ссылку" || fail "the script link's sheet offers no copy"
  ! _at_shown @idLinkAction "Открыть" || fail "the script link's sheet offers \"Открыть\""
  click_settled @idLinkAction "Скопировать ссылку"
  wait_until "$E2E_TIMEOUT" _gone @idLinkAction || fail "the sheet stayed after the copy"
  key Escape
  wait_until "$E2E_TIMEOUT" _back_twice || fail "Escape did not leave the second letter"

  # A generated letter signs off with its sender.
  local i
  for i in $(seq 1 20); do
    _tile_at "Изменения_в_графике_отпусков" > /dev/null && break
    xdotool mousemove --sync $(at MailboxPage__messages) click 5
    sleep 0.1
  done
  # The row names its sender first.
  local sender
  sender=$(widgets MailMessageTile | sed -n 's/.* name=\([^ ,]*\),_Изменения_в_графике_отпусков,.*/\1/p' | head -n1 | tr '_' ' ')
  [ -n "$sender" ] || fail "the row of \"Изменения в графике отпусков\" names no sender: $(_tiles)"
  _open "Изменения_в_графике_отпусков"
  wait_until "$E2E_TIMEOUT" _body_reads "С уважением," || fail "the letter reads $(widgets MailboxMessageBody)"
  local body
  body=$(widgets MailboxMessageBody | sed 's/.*text=//')
  [[ $body != *"{"*"}"* ]] || fail "the letter shows a mark: $body"
  [[ $body =~ С\ уважением,\ +([^ ].*[^ ])\ *$ ]] || fail "the letter ends otherwise: $body"
  [ "${BASH_REMATCH[1]}" = "$sender" ] || fail "the letter of $sender signs off with \"${BASH_REMATCH[1]}\""
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_tiles() {
  widgets MailMessageTile | sed -n 's/.* name=\([^ ]*\) .*/\1/p' | tr '\n' '|'
}
# _tile_at SUBJECT: "x y" of the letter's row, when it shows within the list.
_tile_at() {
  local list_y
  list_y=$(at MailboxPage__messages)
  widgets MailMessageTile | awk -v want="$1" '
    !found && match($0, / name=[^ ]*/) && index(substr($0, RSTART, RLENGTH), want) { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ","); print xy[1], xy[2]; found = 1 } }' |
    grep . && [ -n "$list_y" ]
}
_tile_shown() {
  [ -n "$(_tile_at "$1")" ]
}
# _open SUBJECT: the letter's page, from its row.
_open() {
  local xy
  xy=$(_tile_at "$1")
  [ -n "$xy" ] || fail "no row of $1: $(_tiles)"
  xdotool mousemove --sync "${xy% *}" "${xy#* }" click 1
  wait_until "$E2E_TIMEOUT" _widget_shown MailboxMessageBody || fail "the letter $1 shows no body"
  # The page slides in before its body takes clicks.
  sleep 1
}
_body_reads() {
  widgets MailboxMessageBody | grep -qF "$1"
}
_back_twice() {
  [ "$(grep -c 'lumo\.router: back to /services/mailbox$' "$MOBILE_LOG")" -ge 2 ]
}
_gone() {
  [ -z "$(at "$1")" ]
}

e2e_main flow "$@"
