#!/usr/bin/env bash
# A screen reader in "Проект Альфа": the timeline is a list "Сообщения" whose items are the
# messages in the screen's order, each read once with its sender, its text as drawn (no stars,
# brackets, back quotes or mention ids) and its time; the send button reads "Отправить".
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"
# shellcheck disable=SC2016 # the markup is the text itself
FORMATTED='Отчёт **готов**, ссылка [отчёт](https://example.test/r), команда `make release`, вопросы к @ivan.petrov:lumo.test(Иван)'

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  local room
  room=$(room_id "$ROOM")
  [ -n "$room" ] || fail "the showcase world lacks \"$ROOM\""
  # Two messages of pavel's, the formatted one last: the newest two of the chat.
  stand_send pavel.kuznetsov@rf.lumo.test "$room" "Сначала это" > /dev/null
  stand_send pavel.kuznetsov@rf.lumo.test "$room" "$FORMATTED" > /dev/null
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  start_signed_in
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  local xy
  xy=$(at @idRowTitle "$ROOM")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$room" || fail "the click did not open \"$ROOM\""
  wait_until "$E2E_TIMEOUT" _widget_shown @idWriteMessage || fail "\"$ROOM\" shows no input field"
  wait_until "$E2E_TIMEOUT" _on_bus || fail "the program is not on the accessibility bus"
  wait_until "$E2E_TIMEOUT" _formatted_read ||
    fail "the reader hears no list \"Сообщения\" with the formatted message: $(_items | tr '\n' '|' | head -c 3000)"

  local items
  items=$(_items)
  # Read as drawn, with its sender and its time, once.
  local formatted
  formatted=$(grep -F 'Отчёт готов' <<< "$items")
  [ "$(grep -c . <<< "$formatted")" -eq 1 ] || fail "the formatted message is read $(grep -c . <<< "$formatted") times"
  grep -qE '^Кузнецов Павел, Отчёт готов, ссылка отчёт, команда [^,]*, вопросы к @Иван, [0-9]{2}:[0-9]{2}$' <<< "$formatted" ||
    fail "the formatted message reads \"$formatted\""
  # No object inside the list repeats it: only its link is read besides it.
  [ "$(_timeline | awk -F'\t' '{ print $2 }' | grep -cF 'Отчёт готов')" -eq 1 ] ||
    fail "the formatted message's text is read by more than its item: $(_timeline | tr '\n' '|')"
  _timeline | grep -qx $'link\tотчёт' || fail "the message's link reads as no link \"отчёт\""
  # In the screen's order: the earlier message first.
  local first second
  first=$(grep -nF 'Сначала это' <<< "$items" | head -n1 | cut -d: -f1)
  second=$(grep -nF 'Отчёт готов' <<< "$items" | head -n1 | cut -d: -f1)
  if [ -z "$first" ] || [ "$first" -ge "$second" ]; then
    fail "the messages are read out of order: $(tr '\n' '|' <<< "$items" | head -c 3000)"
  fi
  grep -qF $'push button\tОтправить' "$E2E_DIR/read.txt" || fail "the send button is not named \"Отправить\""
}

# The timeline as the reader reads it (the last dump, read.txt): the list "Сообщения" and what
# follows it in the tree up to the first object that is neither an item nor a control of one;
# role and name a line.
_timeline() {
  awk -F'\t' '
    $1 == "list" && $2 == "Сообщения" { inside = 1; print $1 "\t" $2; next }
    inside && ($1 == "list item" || $1 == "link" || $1 == "push button" || $1 == "check box") { print $1 "\t" $2; next }
    inside { exit }
  ' "$E2E_DIR/read.txt"
}
# The timeline's items in the reader's order, from a new dump.
_items() {
  atspi dump > "$E2E_DIR/read.txt" 2>/dev/null || return 1
  _timeline | awk -F'\t' '$1 == "list item" { print $2 }'
}
_formatted_read() {
  _items | grep -qF 'Отчёт готов'
}
_on_bus() {
  atspi dump > /dev/null 2>&1
}
_title_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}

e2e_main flow "$@"
