#!/usr/bin/env bash
# ivan.petrov opens "Календарь" from the services grid: the page at /calendar opens in his stored
# week of five days, and "Расписание" in the view sheet lists the seven days from today, and a screen reader reads this week of the stand off it (the stand-up on every
# weekday but the one it was called off, the three invitations not answered yet, the Berlin call). The view sheet's
# "День" switches the view, which reaches the stand as the setting CALENDAR/VIEWTYPE "DAY".
source "$(dirname "$0")/lib.sh"

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  start_signed_in
  open_services
  wait_until "$E2E_TIMEOUT" _tile_shown || fail "no tile \"Календарь\""
  local tile
  tile=$(at @idServicesCard "Календарь")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $tile click 1
  wait_location /calendar
  # The program joins the accessibility bus once the first reader has started it.
  wait_until "$E2E_TIMEOUT" _on_bus || fail "the program is not on the accessibility bus"
  # The stand keeps ivan.petrov's week of five days as his view: the list is "Расписание".
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarWeekView || fail "the calendar opens in no week view"
  _pick "Расписание"
  wait_until "$E2E_TIMEOUT" _widget_shown ZanthSteppersDazezCalendar || fail "the calendar lists no events"
  # What a screen reader reads of the list: all seven days are laid out, below the fold too.
  local read="$E2E_DIR/read.txt"
  atspi dump > "$read" || fail "the program is not on the accessibility bus"
  local names
  names=$(awk -F'\t' '{ print $2 }' "$read" | sort -u)
  local standups expected
  standups=$(grep -c ', Ежедневная планёрка$' <<< "$names" || true)
  expected=$(_weekdays_ahead)
  # The rows are read by time and title; the same time on two days reads alike, so count days.
  local days
  days=$(_standup_days "$read")
  [ "$days" -ge "$expected" ] || fail "the stand-up reads on $days days of $expected ($standups names)"
  local title
  for title in "Презентация нового продукта" "Английский язык" "Ретроспектива" "Созвон с офисом в Берлине"; do
    grep -qF ", $title" <<< "$names" || fail "the list reads no \"$title\": $(tr '\n' '|' <<< "$names" | head -c 2000)"
  done

  # The view sheet: "День".
  _pick "День"
  wait_until "$E2E_TIMEOUT" _day_saved || fail "the stand got no VIEWTYPE DAY"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_on_bus() {
  atspi dump > /dev/null 2>&1
}
_tile_shown() {
  [ -n "$(at @idServicesCard "Календарь")" ]
}
# The weekdays among the seven days from today, less tomorrow (the stand called that one off).
_weekdays_ahead() {
  local n=0 d
  for d in 0 2 3 4 5 6; do
    [ "$(date -d "+$d day" +%u)" -le 5 ] && n=$((n + 1))
  done
  echo "$n"
}
# The days whose column reads next to a stand-up: the dump lists a day's date before its rows.
_standup_days() {
  awk -F'\t' '$1 == "filler" && $2 ~ /^[0-9]+ / { day = $2 } $2 ~ /, Ежедневная планёрка$/ { seen[day] = 1 }
    END { n = 0; for (d in seen) n++; print n }' "$1"
}
# _pick TITLE: the view sheet's row of that title, pressed once it stands still.
_pick() {
  click_widget DazezCalendarPage__changeViewIcon
  wait_until "$E2E_TIMEOUT" _row_at_rest "$1" || fail "the view sheet shows no \"$1\""
  atspi press "$1" "push button" || fail "a screen reader cannot press \"$1\""
}
_row_at_rest() {
  local first second
  first=$(at DazezCalendarChangeViewBottomSheet__option "$1")
  [ -n "$first" ] || first=$(atspi where "$1" "push button" 2>/dev/null | head -n1)
  [ -n "$first" ] || return 1
  sleep 0.3
  second=$(at DazezCalendarChangeViewBottomSheet__option "$1")
  [ -n "$second" ] || second=$(atspi where "$1" "push button" 2>/dev/null | head -n1)
  [ "$first" = "$second" ]
}
_day_saved() {
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" |
    jq -e '[.[] | select(.method == "PATCH") | select(.body | contains("VIEWTYPE")) | select(.body | contains("\"DAY\""))] | length > 0' >/dev/null
}

e2e_main flow "$@"
