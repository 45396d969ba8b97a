#!/usr/bin/env bash
# "Всегда темная" chosen on the theme page, then the program started twice more: each time the
# cabinet and the own employee card read, every text at its ratio on what lies under it (the
# window's own contrast check), in the theme the settings hold (a start whose settings turn the
# experimental functions off goes back to the light one); a text on Qt's light grey or under a
# theme a switch left behind fails it.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in

  readable_cabinet_and_card light "in the light theme"
  # The settings list offers no row to the theme page: its route, then the page's own row.
  route_command "go /home/profile/settings/theme-settings"
  wait_location /home/profile/settings/theme-settings
  wait_until "$E2E_TIMEOUT" _widget_shown ThemeDarkRow || fail "the theme page shows no \"Всегда темная\""
  click_widget ThemeDarkRow
  readable_cabinet_and_card dark "just after \"Всегда темная\""

  for start in second third; do
    mobile_close
    after quit clean_exit
    restart_to_shell 13579
    readable_cabinet_and_card stored "at the $start start"
  done

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# readable_cabinet_and_card THEME WHEN: the cabinet from the bar, then its header to the own card;
# each drawn in THEME ("stored": the one the settings hold) with no text under its ratio, save the
# pairs the design keeps.
readable_cabinet_and_card() {
  wait_until "$E2E_TIMEOUT" _widget_shown appBarProfileBtn || fail "the bar shows no profile button ($2)"
  click_widget appBarProfileBtn
  wait_location /home/profile
  wait_until "$E2E_TIMEOUT" _widget_shown @idMyDataText || fail "the cabinet shows no \"Мои данные\" ($2)"
  readable "$1" "the cabinet $2"
  click_widget @idMyDataText
  wait_until "$E2E_TIMEOUT" _widget_shown BadgesGrid || fail "the own card never showed its badges ($2)"
  readable "$1" "the own card $2"
}

# readable THEME WHAT: the window drawn in THEME, and none of its texts under their ratio but
# those the design keeps.
readable() {
  local listed found theme wanted=$1
  listed=$(low_contrast)
  theme=$(sed -n 's/^end theme=//p' <<< "$listed")
  if [ "$wanted" = stored ]; then
    wanted=$(sed -n 's/^theme=//p' "$E2E_DIR/config/mobile/preferences.ini")
    wanted=${wanted:-light}
  fi
  [ "$theme" = "$wanted" ] || fail "$2 is drawn in the ${theme:-unknown} theme, not the $wanted one"
  found=$(grep ' kept=no ' <<< "$listed" || true)
  [ -z "$found" ] || fail "$2 shows texts that do not read: $(tr '\n' ';' <<< "$found")"
  echo "e2e: $2 reads in the $theme theme"
}

# low_contrast: the program's texts under their ratio as of now, one a line, then "end theme=<it>".
low_contrast() {
  local before
  before=$(grep -c 'lumo\.debug\.routes: contrast end' "$MOBILE_LOG" || true)
  route_command contrast
  wait_until 10 _contrast_dumped "$before" || fail "the program never listed its contrast"
  awk -v n="$before" '/lumo\.debug\.routes: contrast end/ { if (seen++ == n) { sub(/.*lumo\.debug\.routes: contrast /, ""); print }; next }
    seen == n && /lumo\.debug\.routes: contrast / { sub(/.*lumo\.debug\.routes: contrast /, ""); print }' "$MOBILE_LOG"
}
_contrast_dumped() {
  [ "$(grep -c 'lumo\.debug\.routes: contrast end' "$MOBILE_LOG" || true)" -gt "$1" ]
}

e2e_main flow "$@"
