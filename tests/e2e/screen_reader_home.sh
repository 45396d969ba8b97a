#!/usr/bin/env bash
# A screen reader on the flow's own bus reads the sign-in page's domain box, password eye and
# forgotten-password link by name, then, signed in over the showcase world, the messenger home: the
# rooms as a list with one item per room shown, each read by its room's name; the folders as page
# tabs; every button named; no object that takes the focus without a name.
source "$(dirname "$0")/lib.sh"

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mobile_start
  wait_location /login
  wait_until "$E2E_TIMEOUT" reads 'push button	Войти	' || fail "the sign-in button was never read: $(atspi dump)"
  local tree
  tree=$(atspi dump) || fail "the program is not on the accessibility bus"
  grep -qE '^combo box	ГО' <<< "$tree" || fail "the domain box reads no name: $(grep 'combo box' <<< "$tree")"
  grep -qE '^push button	Показать пароль	' <<< "$tree" || fail "the password's eye reads no name"
  grep -qE '^link	Забыли логин или пароль\?	' <<< "$tree" || fail "the forgotten-password link is not read as a named link"

  SEEN=0
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _list_read || fail "the room list was never read as a list: $(atspi dump | cut -f1 | sort | uniq -c | tr '\n' ' ')"
  tree=$(atspi dump) || fail "the program left the accessibility bus"
  [ "$(grep -c '^list	' <<< "$tree")" -eq 1 ] || fail "the home reads $(grep -c '^list	' <<< "$tree") lists, not the one of the rooms"
  local items titles name
  items=$(awk -F'\t' '$1 == "list item" { print $2 }' <<< "$tree")
  titles=$(shown_titles)
  [ -n "$items" ] || fail "the room list reads no items"
  # One item per room in view, each starting with its room's name as the tile shows it.
  while IFS= read -r name; do
    grep -qxF "$name" <<< "$titles" || fail "the item \"$name\" names no room shown (shown: $(tr '\n' '|' <<< "$titles"))"
  done < <(sed 's/, .*//' <<< "$items")
  [ "$(wc -l <<< "$items")" -eq "$(wc -l <<< "$titles")" ] ||
    fail "$(wc -l <<< "$items") items read for $(wc -l <<< "$titles") rooms shown: $(tr '\n' '|' <<< "$items")"
  grep -qE '^page tab	Все чаты' <<< "$tree" || fail "the folders are not read as page tabs"
  if grep -qE '^push button		' <<< "$tree"; then
    fail "a button reads no name"
  fi
  unnamed_focusable "$tree" "the messenger home"
}

reads() {
  local tree
  tree=$(atspi dump) || return 1
  grep -qF "$1" <<< "$tree"
}
_list_read() {
  reads 'list item	'
}

# unnamed_focusable TREE WHERE: fails naming each object that takes the focus and reads no name.
unnamed_focusable() {
  local found
  found=$(awk -F'\t' '$2 == "" && $3 ~ /(^|,)focusable(,|$)/ { print $1 }' <<< "$1" | sort | uniq -c | tr '\n' ';')
  [ -z "$found" ] || fail "on $2, objects taking the focus read no name: $found"
}

# shown_titles: the titles of the room tiles that show inside the room list, as the widgets say.
shown_titles() {
  local top bottom
  read -r top bottom < <(atspi where "$(awk -F'\t' '$1 == "list" { print $2; exit }' <<< "$(atspi dump)")" list |
    awk 'NR == 1 { print $2, $2 + $4 }')
  widgets @idRowTitle | awk -v top="$top" -v bottom="$bottom" '
    { for (i = 2; i <= NF; i++) if ($i ~ /^at=/) { split(substr($i, 4), xy, ",") }
      if (xy[2] > top && xy[2] < bottom) print substr($0, index($0, "text=") + 5) }'
}

e2e_main flow "$@"
