#!/usr/bin/env bash
# ivan.petrov opens the calendar from the rail and picks "День" in the view sheet: a screen reader
# reads today's timetable off it (the stand-up on a weekday, the four meetings at 10:00 as tiles and
# a "+N" marker); a reload refused, hanging or bringing an unreadable event keeps the day's
# meetings and shows its failure with a retry, the spinner, the readable event; "Неделя" shows the week's tiles; a held drag over 10:07 of the day shows the new
# meeting at "10:15 - 11:15", and the stand records no event made by it. "Производственный календарь"
# shows the year: a screen reader reads its days by date and kind, the stand's holidays among them;
# Tab reaches today's cell and Enter opens today's sheet.
source "$(dirname "$0")/lib.sh"

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuCalendarBtn || fail "the rail shows no calendar button"
  click_widget @idMainMenuCalendarBtn
  wait_location /calendar
  wait_until "$E2E_TIMEOUT" _on_bus || fail "the program is not on the accessibility bus"

  _pick "День"
  wait_until "$E2E_TIMEOUT" _saved DAY || fail "the stand got no VIEWTYPE DAY"
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarDayView || fail "the day view does not show"
  _scroll_to_morning DazezCalendarDayView
  local read="$E2E_DIR/day.txt"
  wait_until "$E2E_TIMEOUT" _reads "$read" ", 10:00 - " || fail "the day reads no meeting at 10:00: $(_names "$read")"
  local names
  names=$(_names "$read")
  local title tiles=0
  for title in "Интервью с кандидатом" "Синк с дизайном" "Демо для заказчика" "Разбор инцидента"; do
    grep -qF "$title, " <<< "$names" && tiles=$((tiles + 1))
  done
  [ "$tiles" -ge 2 ] || fail "the day reads $tiles of the meetings at 10:00: $names"
  grep -qE '^\+[0-9]+, ' <<< "$names" || fail "the day reads no \"+N\" marker: $names"
  if [ "$(date +%u)" -le 5 ]; then
    grep -qF "Ежедневная планёрка, " <<< "$names" || fail "the day reads no stand-up: $names"
  fi

  # A reload refused, hanging, or bringing one unreadable event: the meetings stay; the failure and
  # its retry, the spinner, the readable event show; one GET each.
  local gets
  gets=$(_month_loads)
  stand_post /_stand/script '{"method": "GET", "path": "/lumo-calendar/api/v1/event", "status": 500, "json": {"success": false}}' > /dev/null
  click_widget DazezCalendarLastUpdate
  wait_until "$E2E_TIMEOUT" _at_shown retryButton || fail "a refused reload shows no retry"
  widgets retryError | grep -qF "text=Не удалось загрузить события в календарь за период" ||
    fail "a refused reload says $(widgets retryError)"
  [ "$(_month_loads)" = $((gets + 1)) ] || fail "the refused reload asked $(( $(_month_loads) - gets )) times"
  _reads "$read" "Демо для заказчика, " || fail "a refused reload emptied the day: $(_names "$read")"
  click_widget retryButton
  wait_until "$E2E_TIMEOUT" _no_load_error || fail "the retry leaves the failure shown"
  gets=$(_month_loads)
  stand_post /_stand/script '{"method": "GET", "path": "/lumo-calendar/api/v1/event", "fault": "hang"}' > /dev/null
  click_widget DazezCalendarLastUpdate
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarPage__progress || fail "a hanging reload turns no spinner"
  _reads "$read" "Демо для заказчика, " || fail "a hanging reload emptied the day: $(_names "$read")"
  [ "$(_month_loads)" = $((gets + 1)) ] || fail "the hanging reload asked $(( $(_month_loads) - gets )) times"
  local noon
  noon=$(date -u -d "$(date +%F) 12:00" +%Y-%m-%dT%H:%M:%SZ)
  stand_post /_stand/script "{\"method\": \"GET\", \"path\": \"/lumo-calendar/api/v1/event\", \"json\": {\"success\": true, \"data\": [
    {\"eventID\": \"G1\", \"eventTopic\": \"Читаемая встреча\", \"dateTimeEventStart\": \"$noon\", \"dateTimeEventEnd\": \"$noon\"},
    {\"eventID\": \"B1\", \"eventTopic\": \"Нечитаемая\", \"sequence\": \"abc\", \"dateTimeEventStart\": \"$noon\", \"dateTimeEventEnd\": \"$noon\"}]}}" > /dev/null
  gets=$(_month_loads)
  click_widget DazezCalendarLastUpdate
  wait_until "$E2E_TIMEOUT" _more_loads "$gets" || fail "the reload asked nothing"
  wait_until "$E2E_TIMEOUT" _reads "$read" "Читаемая встреча" || fail "a reply with one unreadable event shows none: $(_names "$read")"
  # Back to the stand's own day.
  click_widget DazezCalendarLastUpdate
  wait_until "$E2E_TIMEOUT" _reads "$read" "Демо для заказчика, " || fail "the day did not come back: $(_names "$read")"
  names=$(_names "$read")

  # A held drag: the feedback's top over 10:07, the pointer 80 below it; the 09:45 tile tells where
  # the grid stands.
  local demo
  demo=$(atspi where "$(grep -m1 '^Демо для заказчика, ' <<< "$names")" | head -n1)
  [ -n "$demo" ] || fail "no place of the 09:45 meeting"
  read -r dx dy _ _ <<< "$demo"
  local x=$((dx + 20)) y=$((dy + 22 + 80))
  xdotool mousemove --sync "$x" $((y - 40)) mousedown 1
  sleep 0.8
  xdotool mousemove --sync "$x" $((y - 20))
  sleep 0.1
  xdotool mousemove --sync "$x" "$y"
  sleep 0.5
  atspi dump > "$E2E_DIR/drag.txt" || fail "the program left the accessibility bus"
  xdotool mouseup 1
  grep -qF "10:15 - 11:15" "$E2E_DIR/drag.txt" ||
    fail "the new meeting reads no \"10:15 - 11:15\": $(grep -F 'Новая встреча' "$E2E_DIR/drag.txt" | head -c 400)"
  sleep 0.5
  local made
  made=$(stand_get "/_stand/requests?path=/lumo-calendar/api/v1/event" | jq '[.[] | select(.method == "POST" or .method == "PUT")] | length')
  [ "$made" = "0" ] || fail "the drag sent $made events to the stand"

  _pick "Неделя"
  wait_until "$E2E_TIMEOUT" _saved WEEK7 || fail "the stand got no VIEWTYPE WEEK7"
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarWeekView || fail "the week view does not show"
  _scroll_to_morning DazezCalendarWeekView
  local week="$E2E_DIR/week.txt"
  wait_until "$E2E_TIMEOUT" _reads "$week" "Демо для заказчика, " || fail "the week reads no meeting of today: $(_names "$week")"
  _names "$week" | grep -qE '^\+[0-9]+, ' || fail "the week reads no \"+N\" marker: $(_names "$week")"

  _pick "Производственный календарь"
  wait_until "$E2E_TIMEOUT" _saved MONTH || fail "the stand got no VIEWTYPE MONTH"
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarWorkYearView || fail "the year view does not show"
  local year_read="$E2E_DIR/year.txt" year holiday
  year=$(date +%Y)
  # The stand's first holiday of the year, or, for a year its calendar does not list, a weekend.
  holiday=$(jq -r --arg y "$year" '.[$y][]? | select(.type == "HOLIDAY") | .date' \
    "$E2E_ROOT/teststand/fixtures/calendar/production.json" | tail -n1)
  local want
  if [ -n "$holiday" ]; then
    want="$(_ru_date "$holiday"), Праздничный день"
  else
    want=", Выходной день"
  fi
  wait_until "$E2E_TIMEOUT" _reads "$year_read" "$want" ||
    fail "the year reads no \"$want\": $(_names "$year_read" | grep -F "$year" | head -n 5)"
  FOCUS_FROM=$(($(wc -l < "$MOBILE_LOG") + 1))
  local i
  for i in $(seq 1 20); do
    key Tab
    sleep 0.2
    _focused 'DazezCalendarWorkYearView__day' && break
  done
  _focused 'DazezCalendarWorkYearView__day' || fail "Tab never reached a day of the year"
  key Return
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarDayInfo || fail "Enter on today opens no sheet"
  local today
  today=$(_ru_date "$(date +%F)")
  wait_until "$E2E_TIMEOUT" _reads "$E2E_DIR/day_sheet.txt" "$today" ||
    fail "the sheet reads no \"$today\": $(_names "$E2E_DIR/day_sheet.txt" | head -n 20)"
  key Escape

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# _ru_date YYYY-MM-DD: "4 ноября 2026", as the calendar writes a day.
_ru_date() {
  local months=(января февраля марта апреля мая июня июля августа сентября октября ноября декабря)
  local y m d
  IFS=- read -r y m d <<< "$1"
  echo "$((10#$d)) ${months[$((10#$m - 1))]} $y"
}
_month_loads() {
  stand_get "/_stand/requests?path=/lumo-calendar/api/v1/event" |
    jq '[.[] | select(.method == "GET" and .path == "/lumo-calendar/api/v1/event")] | length'
}
_more_loads() {
  [ "$(_month_loads)" -gt "$1" ]
}
_no_load_error() {
  ! _widget_shown DazezCalendarPage__loadError
}
_on_bus() {
  atspi dump > /dev/null 2>&1
}
_names() {
  awk -F'\t' '{ print $2 }' "$1" | sort -u
}
# _reads FILE TEXT: a dump into FILE names something with TEXT.
_reads() {
  atspi dump > "$1" 2> /dev/null || return 1
  grep -qF -- "$2" "$1"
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
  [ -n "$first" ] || return 1
  sleep 0.3
  second=$(at DazezCalendarChangeViewBottomSheet__option "$1")
  [ "$first" = "$second" ]
}
_saved() {
  stand_get "/_stand/requests?path=/lumo-user-params/api/v1/save" |
    jq -e --arg v "\"$1\"" '[.[] | select(.method == "PATCH") | select(.body | contains("VIEWTYPE")) | select(.body | contains($v))] | length > 0' > /dev/null
}
# _scroll_to_morning VIEW: the wheel over the view up to the top, then down to about 09:00.
_scroll_to_morning() {
  local xy
  xy=$(at "$1")
  [ -n "$xy" ] || fail "no $1"
  xdotool mousemove --sync "${xy% *}" $(( ${xy#* } + 120 ))
  xdotool click --repeat 30 --delay 20 4
  xdotool click --repeat 8 --delay 20 5
  sleep 0.5
}

e2e_main flow "$@"
