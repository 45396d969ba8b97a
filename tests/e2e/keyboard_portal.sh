#!/usr/bin/env bash
# The portal by keyboard alone in the real window, not one mouse event: from the messenger home Tab
# reaches each tab of the rail and Enter opens it (a screen reader reads them as page tabs it can
# press); a business-card supply claim is filled and sent by keys, Tab leaving its comment without a
# tab in it; a first-steps link row opens on Enter; the news feed is walked from its section tabs
# to a card and back through the tabs to a story, each opened by Enter and closed by Escape, and a
# section chosen by Enter keeps the keyboard on its tab; Escape closes a dialog, and a page.
source "$(dirname "$0")/lib.sh"

ADDRESS="Lenina 1"
COMMENT="Sto shtuk"

flow() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    fail "no AT-SPI for Python (gir1.2-atspi-2.0, scripts/install-deps.sh)"
  stand_start
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  start_signed_in
  wait_location /messenger

  # The rail: each tab by Tab (Shift+Tab for those above the focus), opened by Enter.
  local entry label location
  for entry in "@idMainMenuHomeBtn /home" "@idMainMenuCalendarBtn /calendar" "@idMainMenuServiceBtn /services" \
    "@idMainMenuContactsBtn /contacts/all" "@idMainMenuMessengerBtn /messenger"; do
    label=${entry% *}
    location=${entry#* }
    tab_to "$label" Tab
    mark_focus
    key Return
    wait_until "$E2E_TIMEOUT" _stands_on "$location" || fail "Enter on $label did not open $location: $(locations | tail -n1)"
  done
  # Read as page tabs a screen reader can press.
  local tree
  # The first reader starts the accessibility bus: the program joins it a moment later.
  wait_until "$E2E_TIMEOUT" _on_bus || fail "the program never came on the accessibility bus"
  tree=$(atspi dump) || fail "the program left the accessibility bus"
  awk -F'\t' '$1 == "page tab" && $2 == "Контакты" { found = 1 } END { exit !found }' <<< "$tree" ||
    fail "the rail's contacts read as: $(awk -F'\t' '$2 == "Контакты"' <<< "$tree" | tr '\t\n' ' |')"
  atspi press "Контакты" "page tab" || fail "the reader could not press the contacts tab"
  wait_until "$E2E_TIMEOUT" _stands_on /contacts/all || fail "the reader's press did not open the contacts"

  # The logout question from the messenger home: Escape closes it with the focus inside, and the
  # program stays signed in.
  tab_to "@idMainMenuMessengerBtn" Tab
  key Return
  wait_until "$E2E_TIMEOUT" _stands_on /messenger || fail "the messenger did not open again"
  tab_to_named "Выйти" Tab
  mark_focus
  key Return
  wait_until "$E2E_TIMEOUT" _shows_dialog || fail "Enter on \"Выйти\" opened no question"
  mark_focus
  key Escape
  wait_until "$E2E_TIMEOUT" _no_dialog || fail "Escape left the question open"
  _stands_on /messenger || fail "Escape on the question left the messenger: $(locations | tail -n1)"

  business_card
  first_steps_link
  news_walk
  refresh_by_f5
  no_crash_in_log
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# The business-card form by keys: the address, then the comment; Tab leaves the comment for the send
# button, which Enter presses; the stand gets the comment as typed, without a tab.
business_card() {
  route_command "go /services/self-services/claims/supply/entry-selections/claim-creation?claim_type=BUSINESS_CARD"
  wait_until "$E2E_TIMEOUT" _widget_shown SupplyClaimCreationPage__address || fail "the business-card form shows no address"
  tab_to "in SupplyClaimCreationPage__address" Tab
  slow_type "$ADDRESS"
  tab_to "in SupplyClaimCreationPage__comment" Tab
  slow_type "$COMMENT"
  mark_focus
  key Tab
  wait_until 5 _focus_moved || fail "Tab stayed in the comment, which now holds \"$(focused_text)\""
  # The send button is the next stop after the comment.
  _focused ZanthActionButtonSurface || fail "Tab from the comment went to $(last_focus), not to the send button"
  key Return
  wait_until "$E2E_TIMEOUT" _shows_text "Заявка создана" || fail "no \"Заявка создана\" for the business cards"
  local card
  card=$(stand_get /_stand/claims/received | jq -c '[.received[] | select(.route == "create")] | last | .body')
  echo "$card" | jq -e --arg comment "$COMMENT" '.claimType == "BUSINESS_CARD" and .description == $comment' > /dev/null ||
    fail "the stand got no business-card claim with the comment as typed: $card"
  mark_focus
  key Escape
  wait_until "$E2E_TIMEOUT" _no_dialog || fail "Escape left \"Заявка создана\" open"
}

# The first step's page: Tab reaches its link row "зарплатную карту" and Enter opens the salary
# card's instruction.
first_steps_link() {
  route_command "go /services/information/employee-first-steps"
  wait_until "$E2E_TIMEOUT" _widget_shown EmployeeStep-0 || fail "the first steps show no first step"
  tab_to "EmployeeStep-0" Tab
  key Return
  wait_location /services/information/employee-step-detail
  local before
  before=$(locations | wc -l)
  tab_to "ZanthPointedLinkListItem" Tab
  key Return
  wait_until "$E2E_TIMEOUT" _more_locations "$before" || fail "Enter on the link row opened nothing"
  locations | tail -n1 | grep -q '^/services/instruction' || fail "the link row opened $(locations | tail -n1)"
}

# The news feed by keys: Tab from the section tabs reaches the cards, Shift+Tab goes back through
# the tabs to a story of the strip; Enter opens the story and Escape closes it; Tab reaches a card
# again, Enter opens its page and Escape comes back; Escape on the feed goes back to the services.
news_walk() {
  route_command "go /services"
  wait_until "$E2E_TIMEOUT" _stands_at /services || fail "the services did not open"
  route_command "go /services/news"
  wait_until "$E2E_TIMEOUT" _stands_at /services/news || fail "the news did not open: $(locations | tail -n1)"
  wait_until "$E2E_TIMEOUT" _widget_shown StorySmall-17 || fail "the feed shows no story"
  wait_until "$E2E_TIMEOUT" _widget_shown NewsItemSurface || fail "the feed shows no card"
  tab_to_named "ГО" Tab
  tab_to NewsItemSurface Tab
  tab_to_named "РФ" shift+Tab
  # A story cell's surface (the focus log names it by its own name, not its story's).
  tab_to ImagedButtonSurface shift+Tab
  local before
  before=$(locations | wc -l)
  mark_focus
  key Return
  wait_until "$E2E_TIMEOUT" _more_locations "$before" || fail "Enter on the story opened nothing"
  locations | tail -n1 | grep -q '/stories/' || fail "Enter on the story opened $(locations | tail -n1)"
  mark_focus
  key Escape
  wait_until "$E2E_TIMEOUT" _stands_at /services/news || fail "Escape left the story at $(locations | tail -n1)"

  tab_to NewsItemSurface Tab
  before=$(locations | wc -l)
  key Return
  wait_until "$E2E_TIMEOUT" _more_locations "$before" || fail "Enter on the card opened nothing"
  locations | tail -n1 | grep -q '^/services/news/news-detail/' || fail "Enter on the card opened $(locations | tail -n1)"
  mark_focus
  key Escape
  wait_until "$E2E_TIMEOUT" _stands_at /services/news || fail "Escape left the card's page at $(locations | tail -n1)"
  _focused NewsItemSurface || fail "back on the feed the focus is on $(last_focus), not on the card"
  # A section chosen by Enter: the feed asks for it, and the keyboard stays on its tab, which the
  # change made anew.
  tab_to_named "РФ" shift+Tab
  key Return
  wait_until "$E2E_TIMEOUT" _asked_section "РФ" || fail "Enter on \"РФ\" asked the feed for nothing"
  wait_until "$E2E_TIMEOUT" _card_of_section_shown || fail "\"РФ\" shows none of its cards"
  wait_until 10 _reader_focus_is "РФ" || fail "choosing \"РФ\" left the focus on \"$(reader_focus)\" at $(last_focus)"
  key Escape
  wait_until "$E2E_TIMEOUT" _stands_at /services || fail "Escape on the feed stayed at $(locations | tail -n1)"
}

# The tasks page holding the focus itself, as it does when it opens: F5 asks the stand for its
# filters and their counts again.
refresh_by_f5() {
  local search=/x-matrix/rest-api/task-project/filterSearchCount
  route_command "go /services/tasks"
  wait_until "$E2E_TIMEOUT" _stands_on /services/tasks || fail "the tasks did not open: $(locations | tail -n1)"
  wait_requests "$search" 1 || fail "the tasks page asked for no counts of its filters"
  loaded
  wait_until 10 _page_focused || fail "the tasks page does not hold the focus: $(focused_line)"
  local before
  before=$(request_count "$search")
  key F5
  wait_requests "$search" $((before + 1)) || fail "F5 on the tasks page asked for its filters and counts no more"
}
_page_focused() {
  [[ "$(focused_line)" == "focused zanth::ZanthMaterialPage"* ]]
}
# loaded: until the program has judged the page once its requests are answered; Tab must follow
# its reading order then (its menu is made anew as the counts come, under its floating button).
loaded() {
  local checks verdict
  checks=$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)
  route_command "check loaded"
  wait_until "$E2E_TIMEOUT" _more_checks "$checks" || fail "the page was never checked"
  verdict=$(grep 'lumo\.debug\.routes: page ' "$MOBILE_LOG" | tail -n1 | sed 's/.*lumo\.debug\.routes: //')
  [[ $verdict != *"Tab goes"* ]] || fail "Tab goes against the reading order once loaded: $verdict"
}
_more_checks() {
  [ "$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)" -gt "$1" ]
}

# tab_to WHAT KEY [MAX]: KEY until the focus is on WHAT (a class or object name, as the focus log
# writes it); each key waits for the focus to move before the next.
tab_to() {
  local i
  for i in $(seq 1 "${3:-80}"); do
    mark_focus
    key "$2"
    wait_until 5 _focus_moved || fail "$2 moved the focus nowhere from $(last_focus)"
    _focused "$1" && return 0
  done
  fail "$2 never reached $1: $(grep 'lumo\.focus: focus' "$MOBILE_LOG" | tail -n 8 | sed 's/.*lumo\.focus: //' | tr '\n' '|')"
}
# tab_to_named NAME KEY [MAX]: KEY until a screen reader reads the focused control by NAME (an icon
# button the focus log names only by its class).
tab_to_named() {
  local i
  for i in $(seq 1 "${3:-40}"); do
    mark_focus
    key "$2"
    wait_until 5 _focus_moved || fail "$2 moved the focus nowhere from $(last_focus)"
    [ "$(reader_focus)" = "$1" ] && return 0
  done
  fail "$2 never reached \"$1\": the reader reads \"$(reader_focus)\" at $(last_focus)"
}
# reader_focus: the name a screen reader reads of the control holding the focus.
reader_focus() {
  atspi dump 2> /dev/null | awk -F'\t' '$3 ~ /(^|,)focused(,|$)/ { name = $2 } END { print name }'
}
_focus_moved() {
  tail -n +"$FOCUS_FROM" "$MOBILE_LOG" | grep -q 'lumo\.focus: focus '
}
last_focus() {
  grep 'lumo\.focus: focus' "$MOBILE_LOG" | tail -n1 | sed 's/.*lumo\.focus: //'
}
_asked_section() {
  stand_get "/_stand/requests?path=/lumo-cms/api/v1/content/search" |
    jq -e --arg s "$1" '[.[] | .body | fromjson | select(.contentInfo.section == $s)] | length > 0' > /dev/null
}
_card_of_section_shown() {
  widgets NewsItemTitle | grep -qF "text=Филиал в Новосибирске открыт"
}
_reader_focus_is() {
  [ "$(reader_focus)" = "$1" ]
}
_on_bus() {
  atspi dump > /dev/null 2>&1
}
# _stands_on PATH: the program stands at PATH now (whatever its query), the last location it went
# or came back to.
_stands_on() {
  local at
  at=$(sed -n 's/.*lumo\.router: \(location\|back to\) \(.*\)$/\2/p' "$MOBILE_LOG" | tail -n 1)
  [ "${at%%\?*}" = "$1" ]
}
_more_locations() {
  [ "$(locations | wc -l)" -gt "$1" ]
}
_shows_text() {
  widgets | grep -qF "text=$1"
}
_shows_dialog() {
  widgets | grep -qE '^@id(ModalTitle|ConfirmBtn|CancelBtn|ModalBtn) '
}
_no_dialog() {
  ! widgets | grep -qE '^@id(ModalTitle|ConfirmBtn|CancelBtn|ModalBtn) '
}
focused_line() {
  local before
  before=$(grep -c 'lumo\.debug\.routes: focused end' "$MOBILE_LOG" || true)
  route_command focused
  wait_until 10 _focus_dumped "$before" || return 1
  grep 'lumo\.debug\.routes: focused ' "$MOBILE_LOG" | grep -v 'focused end' | tail -n1 | sed 's/.*lumo\.debug\.routes: //'
}
_nothing_focused() {
  [[ "$(focused_line)" == "focused nothing"* ]]
}

e2e_main flow "$@"
