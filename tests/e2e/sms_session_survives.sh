#!/usr/bin/env bash
# anna.sokolova signs in with her SMS code; the program is closed and the stand restarted on its
# state folder; at the next start her session is still there: the lock page, the PIN, the shell,
# and a /sync with the cached token.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mobile_start
  sign_in anna.sokolova 'Sokol#77spring'
  wait_location /login/sms-check
  wait_focus smsCodeField
  type_text 482915
  set_pin 24680
  reach_shell
  after sync first_sync
  after sync wait_syncs 3

  mobile_close
  after quit clean_exit

  local bearer
  bearer=$(last_bearer /_matrix/)
  [ -n "$bearer" ] || fail "the program sent the stand no Matrix token"
  stand_restart
  stand_accepts "$bearer"
  restart_to_shell 24680
}

e2e_main flow "$@"
