#!/usr/bin/env bash
# ivan.petrov answers an invitation from the day's unanswered ones: the calendar's banner counts
# the stand's invitations of today in the day's view (three of them last until the day's end, so
# that the flow finds three to answer at any hour; an ended meeting takes no answer), "Просмотр" opens their page, Menu on the first card opens its
# dialog and "Принять" reaches the stand, which the reloaded page then lists one fewer of. An
# accept and a decline whose connection broke go again from the no-connection page (the card's
# dialog gone with its page, and not back with it) and end as
# direct ones. The title's owner sheet switches to Olga's calendar, which the stand is asked for by
# her login.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  _late_invitations
  start_signed_in
  wait_until "$E2E_TIMEOUT" _widget_shown @idMainMenuCalendarBtn || fail "the rail shows no calendar button"
  click_widget @idMainMenuCalendarBtn
  wait_location /calendar

  # The day's view holds the banner (his saved view is the week's).
  click_widget DazezCalendarPage__changeViewIcon
  wait_until "$E2E_TIMEOUT" _at_shown DazezCalendarChangeViewBottomSheet__option "День" ||
    fail "the view sheet shows no \"День\": $(widgets DazezCalendarChangeViewBottomSheet__option)"
  click_settled DazezCalendarChangeViewBottomSheet__option "День"
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarDayView || fail "the day view does not show"
  wait_until "$E2E_TIMEOUT" _banner_counts || fail "the calendar shows no banner of unanswered invitations"
  local before
  before=$(_banner_count)
  [ "$before" -ge 3 ] || fail "the banner counts $before invitations, not the three that last until midnight and more"
  click_settled DazezCalendarBanner__unacceptedEvents__banner
  wait_until "$E2E_TIMEOUT" _on_unaccepted || fail "the banner leads to $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _cards "$before" || fail "the page lists $(_card_count) of $before invitations"

  # The card takes the focus with a click (which opens its dialog, closed again); Menu opens it.
  click_settled UnacceptedDazezEventsPage__card
  wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarEventInfoDialog || fail "a click on the card opens no dialog"
  key Escape
  wait_until "$E2E_TIMEOUT" _dialog_gone || fail "Escape leaves the dialog open"
  key Menu
  wait_until "$E2E_TIMEOUT" _at_shown DazezCalendarEventInfoDialog__action "Принять" ||
    fail "Menu on the card opens no dialog with \"Принять\""
  local answers_before
  answers_before=$(_accepts)
  click_settled DazezCalendarEventInfoDialog__action "Принять"
  wait_until "$E2E_TIMEOUT" _accepted "$answers_before" || fail "the stand got no accept reaction"
  wait_until "$E2E_TIMEOUT" _notice "Встреча принята" || fail "no notice \"Встреча принята\""
  wait_until "$E2E_TIMEOUT" _cards $((before - 1)) || fail "the reloaded page lists $(_card_count), not $((before - 1))"

  # Sent while its connection breaks, the answer goes again from the no-connection page's "Обновить" and
  # ends as a direct one: one PUT, a reload, the notice, one card fewer; "Принять", then "Отклонить".
  local left=$((before - 1)) action notice
  for action in "Принять:Встреча принята" "Отклонить:Встреча отклонена"; do
    notice=${action#*:}
    action=${action%%:*}
    [ "$left" -ge 1 ] || break
    # The last notice gone (it lies over the dialog's place), the rebuilt page's first card:
    # focused by a click (its dialog closed again), opened by Menu.
    wait_until 20 _no_notice || fail "a notice never went away"
    click_settled UnacceptedDazezEventsPage__card
    wait_until "$E2E_TIMEOUT" _widget_shown DazezCalendarEventInfoDialog || fail "a click on the card opens no dialog"
    key Escape
    wait_until "$E2E_TIMEOUT" _dialog_gone || fail "Escape leaves the dialog open"
    key Menu
    wait_until "$E2E_TIMEOUT" _at_shown DazezCalendarEventInfoDialog__action "$action" ||
      fail "the card's dialog offers no \"$action\""
    sleep 0.5
    # The answer's connection breaks (the rest of the program keeps its own).
    local drop
    drop=$(stand_post /_stand/script '{"method": "PUT", "path": "/lumo-calendar/api/v1/action", "fault": "drop", "times": 0}' |
      jq -r .id)
    click_settled DazezCalendarEventInfoDialog__action "$action"
    wait_until "$E2E_TIMEOUT" _widget_shown noConnectionButton || fail "\"$action\" offline opened no no-connection page"
    # The dialog goes with the page it was opened over: the no-connection page shows on its own.
    _dialog_gone || fail "the card's dialog stays over the no-connection page"
    curl -sf --max-time 10 -X DELETE "$STAND_URL/_stand/script/$drop" > /dev/null || fail "the drop stayed"
    local puts_before gets_before
    puts_before=$(_puts)
    gets_before=$(_month_loads)
    click_widget noConnectionButton
    wait_until "$E2E_TIMEOUT" _notice "$notice" || fail "the retried \"$action\" shows no \"$notice\""
    _dialog_gone || fail "the card's dialog came back with its page"
    wait_until "$E2E_TIMEOUT" _more_loads "$gets_before" || fail "the retried \"$action\" reloads nothing"
    left=$((left - 1))
    wait_until "$E2E_TIMEOUT" _cards "$left" || fail "after the retried \"$action\" the page lists $(_card_count), not $left"
    [ "$(_puts)" = $((puts_before + 1)) ] || fail "the retried \"$action\" reached the stand $(( $(_puts) - puts_before )) times"
  done

  # An assistant's calendars: Olga's, asked for by her login.
  route_command "go /calendar"
  wait_until "$E2E_TIMEOUT" _widget_shown CalendarSelectUserButton__button || fail "the title shows no owner selector"
  click_settled CalendarSelectUserButton__button
  wait_until "$E2E_TIMEOUT" _at_shown CalendarSelectUserButton__row "Смирнова О. П." ||
    fail "the owner sheet lists no Olga: $(widgets CalendarSelectUserButton__row)"
  widgets CalendarSelectUserButton__row | grep -qF 'name=Мой_календарь,_выбран' ||
    fail "the own calendar is not the checked one: $(widgets CalendarSelectUserButton__row)"
  click_settled CalendarSelectUserButton__row "Смирнова О. П."
  wait_until "$E2E_TIMEOUT" _hers || fail "the stand was not asked for Olga's calendar"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# Three invitations from Olga that run from 23:00 to the day's last second: today's and not ended
# whenever the flow runs (the fixture's evening ones end at 20:45, 21:30 and 23:00).
_late_invitations() {
  local n title events=()
  for n in 1 2 3; do
    title="Поздний созвон $n"
    events+=("{\"organizer\": \"olga.smirnova\", \"title\": \"$title\", \"start\": \"today 23:00:59\", \"minutes\": 59,
               \"attendees\": {\"ivan.petrov\": \"needs-action\"}}")
  done
  local IFS=,
  stand_post /_stand/calendar/events "{\"events\": [${events[*]}]}" > /dev/null ||
    fail "the stand took no late invitations"
}

_on_unaccepted() {
  locations | tail -n1 | grep -qE "/calendar/$(date +%Y\.%m\.%d)/unaccepted-events\$"
}
_banner_text() {
  widgets DazezCalendarBanner__unacceptedEvents__banner | sed -n 's/.*text=//p' | head -n1
}
_banner_count() {
  _banner_text | sed -n 's/^Неподтвержденные встречи (\([0-9]*\)).*/\1/p'
}
_banner_counts() {
  [ -n "$(_banner_count)" ]
}
_card_count() {
  widgets UnacceptedDazezEventsPage__card | grep -c . || true
}
_cards() {
  [ "$(_card_count)" = "$1" ]
}
_dialog_gone() {
  ! _widget_shown DazezCalendarEventInfoDialog
}
_accepts() {
  stand_get "/_stand/requests?path=/lumo-calendar/api/v1/action" |
    jq '[.[] | select(.method == "PUT") | select(.body | contains("\"accept\""))] | length'
}
_accepted() {
  [ "$(_accepts)" -gt "$1" ]
}
_notice() {
  widgets | grep -qF "$1"
}
_no_notice() {
  ! widgets | grep -qE 'text=Встреча (принята|отклонена)'
}
_puts() {
  stand_get "/_stand/requests?path=/lumo-calendar/api/v1/action" | jq '[.[] | select(.method == "PUT")] | length'
}
_month_loads() {
  stand_get "/_stand/requests?path=/lumo-calendar/api/v1/event" |
    jq '[.[] | select(.method == "GET" and .path == "/lumo-calendar/api/v1/event")] | length'
}
_more_loads() {
  [ "$(_month_loads)" -gt "$1" ]
}
_hers() {
  stand_get "/_stand/requests?path=/lumo-calendar/api/v1/event" |
    jq -e '[.[] | select(.query | test("upn=olga\\.smirnova"))] | length > 0' > /dev/null
}

e2e_main flow "$@"
