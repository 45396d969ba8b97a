#!/usr/bin/env bash
# Once per run, before the flows that begin signed in: ivan.petrov signs in through the real
# program and sets his PIN 13579, and the program is closed on the finish page, before the splash
# starts anything of the shell. What the program wrote (its folders, the keyring holding its
# secrets) and the stand's state that issued his tokens are kept in E2E_PROFILE_OUT; each of those
# flows starts from its own copy (lib.sh, e2e_main) and unlocks it with the PIN.
source "$(dirname "$0")/../lib.sh"

prepare() {
  [ -n "${E2E_PROFILE_OUT:-}" ] || fail "no E2E_PROFILE_OUT to keep the profile in"
  stand_start
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  new_pin 13579
  mobile_close
  clean_exit
  stand_stop
  # The stand's lock is its run's own, and the deployment names this run's port: each flow writes
  # its own.
  rm -f "$E2E_DIR/stand/teststand.lock"
  local kept="$E2E_PROFILE_OUT.new.$$"
  rm -rf "$kept"
  mkdir -p "$kept"
  cp -a "$E2E_DIR/home" "$E2E_DIR/config" "$E2E_DIR/data" "$E2E_DIR/cache" "$E2E_DIR/stand" "$kept/"
  rm -rf "$E2E_PROFILE_OUT"
  mv "$kept" "$E2E_PROFILE_OUT"
  echo "e2e: the signed-in profile is kept in $E2E_PROFILE_OUT"
}

e2e_main prepare "$@"
