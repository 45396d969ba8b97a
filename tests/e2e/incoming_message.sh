#!/usr/bin/env bash
# A message another user sends while the shell is open reaches the program with its next /sync,
# within 2 s, and shows as a desktop notification at the tests' notification host. A click on that
# notification while the window is minimised brings the window forward with the focus and the
# room open.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Отдел кадров" ivan.petrov@go.lumo.test)
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync
  after sync wait_log "lumo\.messenger\.rooms: joined rooms .*$(sed 's/[.!]/\\&/g' <<< "$room")"
  after sync message_arrives "$room"
  after sync click_brings_the_room "$room"
}

message_arrives() {
  local room=$1
  local text="Зайдите, пожалуйста, за справкой"
  local before sent
  before=$(syncs | wc -l)
  sent=$(now_ms)
  stand_send anna.sokolova@go.lumo.test "$room" "$text" > /dev/null
  wait_syncs $((before + 1)) 2
  local carried
  carried=$(syncs | tail -n +$((before + 1)) | head -n1 | jq .ms)
  [ $((carried - sent)) -le 2000 ] || fail "the next /sync came $((carried - sent)) ms after the message"

  wait_until 10 _notified "$text" || fail "no desktop notification with the message: $(notifications) calls"
}
click_brings_the_room() {
  local room=$1
  local index id
  index=$(_notified_index "Зайдите, пожалуйста, за справкой") || fail "no notification to click"
  id=$(notification "$index" | grep -o 'string "id" variant *uint32 [0-9]*' | awk '{print $NF}')
  [ -n "$id" ] || fail "the notification has no server id: $(notification "$index")"
  timeout 10 xdotool windowminimize --sync "$WINDOW" || fail "the window did not minimise"
  # The window manager hands the focus on a moment after the window is down, later still on a busy machine.
  wait_until 5 _window_inactive || fail "the minimised window kept the focus"
  # As a server does: the token for the window first, then the click itself.
  dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /NotificationHost \
    org.lumo.TestNotificationHost.EmitActivationToken "uint32:$id" "string:e2e-click_TIME0"
  dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /NotificationHost \
    org.lumo.TestNotificationHost.EmitActionInvoked "uint32:$id" "string:default"
  wait_until 10 _window_active || fail "the click left the window in the background (active: $(xdotool getactivewindow 2>/dev/null))"
  wait_until 10 _room_shown "$room" || fail "the click did not open the room: $(locations | tail -n 3 | tr '\n' ' ')"
}
_window_active() {
  [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$WINDOW" ]
}
_window_inactive() {
  ! _window_active
}
_room_shown() {
  # The router writes the id into the path with its ":" percent-encoded.
  locations | tail -n +$((SEEN + 1)) | grep -qxF "/messenger/room/${1//:/%3A}"
}
_notified_index() {
  local count i
  count=$(notifications)
  for ((i = 0; i < count; i++)); do
    notification "$i" | grep -qF "$1" && { echo "$i"; return 0; }
  done
  return 1
}
_notified() {
  local count i
  count=$(notifications)
  for ((i = 0; i < count; i++)); do
    notification "$i" | grep -qF "$1" && return 0
  done
  return 1
}

e2e_main flow "$@"
