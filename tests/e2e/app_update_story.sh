#!/usr/bin/env bash
# After an update (a fresh profile counts as one) the start-up shows the stand's story about the
# version once: ivan.petrov signs in, the splash hands on to the story, its only slide stays past
# its seven seconds, and Escape goes on to the start-up's end, the messenger. A restart
# meets no story.
source "$(dirname "$0")/lib.sh"

STORY=/app-update-story-page

flow() {
  export E2E_APP_UPDATE_STORY=1
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  wait_location /splash
  local next
  next=$(location_after /splash)
  [ "${next%%\?*}" = "$STORY" ] || fail "the splash passed on to $next"
  wait_location "$next"
  # The start-up asks once, the viewer once more for itself.
  wait_requests /lumo-cms/api/v1/content/get-stories-to-launch-mobile-app 2
  wait_until "$E2E_TIMEOUT" _at_shown StorySlideTitle "Как мы сажали лес: часть 1" ||
    fail "the story shows no slide: $(widgets StorySlideTitle | tr '\n' '|')"
  local shown_at
  shown_at=$(location_ms "$next")
  # The last slide of the last story stays: past its time the page is still the story's.
  wait_until 20 _later_than $((shown_at + 8500)) || fail "the clock did not move"
  [ "$(locations | tail -n1)" = "$next" ] ||
    fail "the story's last slide left the story for $(locations | tail -n1)"
  # Escape closes it as its close button does: the story holds the keyboard once it shows.
  window_focus
  key Escape
  wait_location /messenger
  no_crash_in_log

  mobile_close
  clean_exit
  restart_to_shell 13579
  [ "${SHELL_LOCATION%%\?*}" != "$STORY" ] || fail "the story showed again after the restart"
}

_later_than() {
  [ "$(now_ms)" -ge "$1" ]
}

e2e_main flow "$@"
