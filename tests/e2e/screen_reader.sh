#!/usr/bin/env bash
# A screen reader on the flow's own bus reads the sign-in page over AT-SPI: the login and password
# fields, the button and the policy box by their visible texts and roles (the box's checked state
# following presses of its action), and the alert dialog that the "forgotten" link opens as a dialog
# with its title.
source "$(dirname "$0")/lib.sh"

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  # The bridge speaks only when asked to: no screen reader announced itself on this bus.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mobile_start
  wait_location /login
  wait_until "$E2E_TIMEOUT" reads 'push button	Войти	' || fail "the sign-in button was never read: $(atspi dump)"
  reads_all 'text	Логин	' 'password text	Пароль	' 'push button	Войти	' \
    'check box	Принимаю политику конфиденциальности	'
  # Each press through the box's action flips what it reads; it ends ticked.
  local box="Принимаю политику конфиденциальности" was
  was=$(box_state "$box")
  atspi press "$box" "check box" || fail "the policy box took no action"
  wait_until "$E2E_TIMEOUT" box_reads "$box" "$(flipped "$was")" || fail "a press left the box $was"
  atspi press "$box" "check box" || fail "the policy box took no action"
  wait_until "$E2E_TIMEOUT" box_reads "$box" "$was" || fail "a second press did not give back $was"
  if [ "$was" != checked ]; then
    atspi press "$box" "check box" || fail "the policy box took no action"
  fi
  wait_until "$E2E_TIMEOUT" box_reads "$box" checked ||
    fail "the ticked policy box does not read as checked: $(atspi dump | grep 'check box')"
  atspi press "Забыли логин или пароль?" || fail "the link took no action"
  wait_until "$E2E_TIMEOUT" reads 'dialog	Забыли логин или пароль?	' ||
    fail "the alert dialog was never read as a dialog with its title: $(atspi dump)"
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
}

# reads ROLE<TAB>NAME<TAB>: an object of that role and name shows.
# (The whole tree is read first: grep -q leaving early would break the pipe under pipefail.)
reads() {
  local tree
  tree=$(atspi dump) || return 1
  grep -qF "$1" <<< "$tree"
}

reads_all() {
  local tree
  tree=$(atspi dump) || fail "the program is not on the accessibility bus"
  local wanted
  for wanted in "$@"; do
    grep -qF "$wanted" <<< "$tree" || fail "no \"${wanted//	/ | }\" read on the sign-in page; read: $tree"
  done
}

# box_state NAME: "checked" or "unchecked", as the check box of that name reads.
box_state() {
  local tree
  tree=$(atspi dump) || return 1
  if grep -F "check box	$1	" <<< "$tree" | grep -qw checked; then
    echo checked
  else
    echo unchecked
  fi
}

box_reads() {
  [ "$(box_state "$1")" = "$2" ]
}

flipped() {
  if [ "$1" = checked ]; then echo unchecked; else echo checked; fi
}

e2e_main flow "$@"
