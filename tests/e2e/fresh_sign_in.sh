#!/usr/bin/env bash
# A new user signs in as ivan.petrov, sets the PIN and passes the splash to the shell; the messenger
# syncs within 3 s of the splash's end and then about every second, its room list holds the stand's
# rooms, and the cache file on disk holds no message text in clear.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  local secret="Повестка совещания: бюджет на ноябрь"
  local room
  room=$(stand_room anna.sokolova@go.lumo.test "Проектная группа" ivan.petrov@go.lumo.test)
  stand_send anna.sokolova@go.lumo.test "$room" "$secret" > /dev/null

  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync
  after sync sync_cadence 4
  after sync wait_log "lumo\.messenger\.rooms: joined rooms .*$(sed 's/[.!]/\\&/g' <<< "$room")"

  after sync cache_without_clear_text "$secret"
}

# The messenger's cache exists and no file the program wrote holds the message's text.
cache_without_clear_text() {
  local cache
  cache=$(find "$XDG_DATA_HOME" -name messenger_cache.sqlite -type f | head -n1)
  [ -n "$cache" ] || fail "no messenger cache file under $XDG_DATA_HOME"
  if grep -rqF "$1" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"; then
    fail "a message's text lies in clear in $(grep -rlF "$1" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME")"
  fi
}

e2e_main flow "$@"
