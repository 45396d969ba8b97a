#!/usr/bin/env bash
# Over the showcase world, with "Проект Альфа" open beside the home list: five notches of the wheel
# up over the list at its top are one pull-down, which reads the rooms again with one full-state
# sync; the chat keeps its messages and its senders' names (never their ids) and still sends, and a
# click on its tile leaves it working.
# Then, with the stand stopped, a send by Return fails: after the dialog's "Хорошо" the focus is in
# the field again, and the bubble stands unsent and reads as not sent to a screen reader, which
# names the mark its time line draws.
source "$(dirname "$0")/lib.sh"

ROOM="Проект Альфа"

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
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _title_shown "$ROOM" || fail "no tile of \"$ROOM\""
  open_tile "$ROOM" "$room"
  wait_until "$E2E_TIMEOUT" _has_messages || fail "\"$ROOM\" shows no messages"
  wait_until "$E2E_TIMEOUT" _quiet_after_full || fail "the first sync never settled"
  wait_until "$E2E_TIMEOUT" _senders_named || fail "the chat's senders before the refresh: $(bubble_names | tr '\n' '|')"

  wheel_run_refreshes_once
  wait_until "$E2E_TIMEOUT" _has_messages || fail "the chat lost its messages with the refresh: $(widgets | cut -d' ' -f1 | sort -u | tr '\n' ' ')"
  # At once: the rows of the kept chat read the new room's members from its first state.
  _senders_named || fail "the refresh turned the senders into ids: $(bubble_names | tr '\n' '|')"
  [ -n "$(at @idWriteMessage)" ] || fail "the chat lost its field with the refresh"
  sends_after_refresh "$room"

  # The tile of the open room brings it back as it is. The chat shows the same before and after
  # the click: the list's focus says the program has had the click, which a loaded machine may
  # hand it seconds late, together with the pointer's next move; a press on the row and its
  # release at the message field read as a swipe to the invite picker.
  local xy
  xy=$(at @idRowTitle "$ROOM")
  mark_focus
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_focus 'VirtualList roomList'
  wait_until "$E2E_TIMEOUT" _newest_is "после обновления" || fail "the chat after a click on its tile: $(messages | tail -n3 | tr '\n' '|')"

  _senders_named || fail "the senders after the send: $(bubble_names | tr '\n' '|')"

  failed_send_gives_the_focus_back
}

# bubble_names: what a screen reader reads of each message row, one a line.
bubble_names() {
  atspi dump | awk -F'\t' 'index($2, "План работ") || index($2, "Клиент подтвердил") { print $2 }'
}
# _senders_named: pavel's and natalia's messages read with their names, and no row with an id.
_senders_named() {
  local names
  names=$(bubble_names) || return 1
  grep -qF "Кузнецов Павел" <<< "$names" && grep -qF "Белова Наталья" <<< "$names" &&
    ! grep -qiE '[a-z]+\.[a-z]+ (rf|go)\.lumo\.test' <<< "$names"
}

failed_send_gives_the_focus_back() {
  stand_stop
  # The keys go to the field only once it has the focus: typed before the click arrives, they
  # would reach the list.
  mark_focus
  click_widget @idWriteMessage
  wait_focus @idWriteMessage
  type_text "offline"
  wait_until 5 _field_reads "offline" || fail "the field shows \"$(field_text)\" after typing"
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown @idModalBtn || fail "the failed send showed no dialog"
  mark_focus
  click_widget @idModalBtn
  wait_focus @idWriteMessage
  if _widget_shown @idModalBtn; then fail "the dialog stayed open"; fi
  widgets @idMSGText | grep -qE '^@idMSGText .* sent=0 .*text=offline$' || fail "no unsent bubble \"offline\""
  wait_until "$E2E_TIMEOUT" _bubble_reads "offline" "не отправлено" ||
    fail "the failed bubble does not read as not sent: $(atspi dump | grep -F offline)"
  # Neither the sending mark nor a sent one is left beside the failed one.
  if atspi dump | grep -F offline | grep -qE 'отправляется|, отправлено|прочитано'; then
    fail "the failed bubble reads another status too: $(atspi dump | grep -F offline)"
  fi
}

# _bubble_reads TEXT STATUS: a showing message row whose reader name holds the text and ends with
# the status (the time line's mark comes last).
_bubble_reads() {
  local tree
  tree=$(atspi dump) || return 1
  awk -F'\t' -v text="$1" -v status=", $2" '
    index($2, text) && substr($2, length($2) - length(status) + 1) == status { found = 1 }
    END { exit !found }' <<< "$tree"
}

_title_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}
_has_messages() {
  [ "$(messages | wc -l)" -ge 1 ]
}
_newest_is() {
  [ "$(messages | tail -n1)" = "$1" ]
}

open_tile() {
  local name=$1 room=$2 xy
  xy=$(at @idRowTitle "$name")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until "$E2E_TIMEOUT" _room_location "$room" || fail "the click did not open \"$name\""
  wait_until "$E2E_TIMEOUT" _widget_shown @idWriteMessage || fail "\"$name\" shows no input field"
}

# full_syncs: the program's full-state syncs of its room list so far (the archive reads its left
# rooms with a full-state sync of its own, filtered to them: "not_rooms" is its filter's).
full_syncs() {
  syncs | jq -c 'select((.query | test("full_state=true")) and (.query | test("not_rooms") | not))' | wc -l
}
# _quiet_after_full: a plain sync has followed the latest full-state one (the cold sync is over).
_quiet_after_full() {
  syncs | jq -s -e '(map(.query | test("full_state=true")) | rindex(true)) as $last
    | $last != null and length > $last + 1' > /dev/null
}

# Five notches up over the list, which stands at its top: the stand records one full-state sync
# for them, and once the sync after it has come, no other.
wheel_run_refreshes_once() {
  local before xy
  before=$(full_syncs)
  xy=$(at @idRowTitle "$ROOM")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy
  xdotool click --repeat 5 --delay 120 4
  wait_until "$E2E_TIMEOUT" _full_syncs_above "$before" || fail "the wheel at the top of the list refreshed nothing"
  wait_until "$E2E_TIMEOUT" _quiet_after_full || fail "the refresh's sync never settled"
  # Two more plain polls: a second refresh started by the run would have shown by then.
  local now
  now=$(syncs | wc -l)
  wait_syncs $((now + 2))
  [ "$(full_syncs)" -eq $((before + 1)) ] ||
    fail "five notches gave $(($(full_syncs) - before)) full-state syncs, not one: $(syncs | tail -n 12 | jq -c '{ms, query}' | tr '\n' ' ')"
}
_full_syncs_above() {
  [ "$(full_syncs)" -gt "$1" ]
}

# sent_bodies ROOM: the bodies of the text messages the program sent to the room, one a line.
sent_bodies() {
  # The room's id in the path is encoded one way or another: its local part is not.
  stand_get "/_stand/requests?path=/_matrix/client/" |
    jq -r --arg r "$1" '($r | ltrimstr("!") | split(":")[0]) as $local | .[]
      | select(.method == "PUT" and (.path | contains("/" + $local) or contains("21" + $local))
               and (.path | test("/send/m\\.room\\.message/")))
      | .body | fromjson | .body'
}
_sent() {
  sent_bodies "$1" | grep -qxF "$2"
}

sends_after_refresh() {
  local room=$1 sym
  click_widget @idWriteMessage
  for sym in Cyrillic_pe Cyrillic_o Cyrillic_es Cyrillic_el Cyrillic_ie space \
    Cyrillic_o Cyrillic_be Cyrillic_en Cyrillic_o Cyrillic_ve Cyrillic_el Cyrillic_ie Cyrillic_en Cyrillic_i Cyrillic_ya; do
    xdotool key --delay 120 "$sym"
    sleep 0.1
  done
  wait_until 5 _field_reads "после обновления" || fail "the field shows \"$(field_text)\" after typing"
  key Return
  wait_until "$E2E_TIMEOUT" _sent "$room" "после обновления" || fail "the stand received no \"после обновления\": $(sent_bodies "$room" | tr '\n' '|')"
  wait_until "$E2E_TIMEOUT" _newest_is "после обновления" || fail "the bubble never showed: $(messages | tail -n3 | tr '\n' '|')"
}
field_text() {
  widgets @idWriteMessage | awk '!found && $1 == "@idWriteMessage" { print substr($0, index($0, "text=") + 5); found = 1 }'
}
_field_reads() {
  [ "$(field_text)" = "$1" ]
}

e2e_main flow "$@"
