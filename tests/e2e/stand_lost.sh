#!/usr/bin/env bash
# The stand stops while the shell is open: the messenger's sync says the connection is lost and the
# program keeps running; the stand starts again on its state folder and port, and the program syncs
# again without a restart, then quits cleanly.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync
  after sync wait_syncs 3

  stand_stop
  after sync wait_log 'lumo\.messenger\.sync: .*Нет соединения' 20
  stand_restart
  SYNCS_BEFORE=0
  # The restarted stand's record starts empty: any /sync in it came after the restart.
  after sync wait_syncs 2 30
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  mobile_close
  after quit clean_exit
}

e2e_main flow "$@"
