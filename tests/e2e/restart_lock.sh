#!/usr/bin/env bash
# Closing the window (no tray) ends the program with exit code 0; the next start shows the lock
# page for the signed-in user, the right PIN leads through the splash to the shell, and the first
# /sync carries the cached token: no sign-in page on the way.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  after sync first_sync
  after sync wait_syncs 3

  mobile_close
  after quit clean_exit

  restart_to_shell 13579
}

e2e_main flow "$@"
