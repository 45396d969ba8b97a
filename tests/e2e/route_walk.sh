#!/usr/bin/env bash
# Signed in and unlocked, every route that has a screen of its own is opened once in the real
# window, as the program lists them (a page registered later joins by its builder alone; the
# contacts' routes with the type "all"): none
# shows a placeholder, the error page or a route's name, Tab follows the reading order of what shows
# (at the page's first frame and again once its content has come), and the program logs no uncaught
# error.
source "$(dirname "$0")/lib.sh"

flow() {
  # The story about the version has a route of its own: the stand keeps it to show there.
  export E2E_APP_UPDATE_STORY=1
  stand_start
  start_signed_in

  route_command routes
  wait_log 'lumo\.debug\.routes: routes end'
  mapfile -t routes < <(sed -n 's/.*lumo\.debug\.routes: route \([^ ]*\) \(.*\)$/\1 \2/p' "$MOBILE_LOG")
  [ "${#routes[@]}" -gt 0 ] || fail "the program listed no route"
  local entry name path opened=0
  for entry in "${routes[@]}"; do
    name=${entry%% *}
    path=${entry#* }
    # The contacts' routes, the employee card's among them, take the tab of all employees.
    path=${path/#\/contacts\/:type/\/contacts\/all}
    # The calendar's day routes, the unanswered invitations' among them, take today.
    path=${path/\/calendar\/:day/\/calendar\/$(date +%Y.%m.%d)}
    # The Dazez Notes password page opens in its update mode.
    path=${path/ln-set-pass\/:mode/ln-set-pass\/update}
    # The insurance detail route opens the medical policy.
    path=${path/dms-and-insurance\/detail\/:type/dms-and-insurance\/detail\/dms-policy}
    # The supply and recruitment forms open on a type: a car trip, and the recruitment request.
    [[ $path == */claims/supply/entry-selections/claim-creation ]] && path+="?claim_type=AUTO"
    [[ $path == */claims/recruitment/claim-creation ]] && path+="?claim_type=RECRUITMENT"
    # A category of the poster and the events of a tag: the stand's webinars and its sport tag.
    path=${path/poster-events\/:section/poster-events\/%D0%92%D0%B5%D0%B1%D0%B8%D0%BD%D0%B0%D1%80%D1%8B}
    path=${path/activity-by-tag\/:tag/activity-by-tag\/%D1%81%D0%BF%D0%BE%D1%80%D1%82}
    # The offer route opens the stand's employee mortgage; its rate line keeps its parameter.
    path=${path/promotional-rates\/:promotionalRateId/promotional-rates\/5201}
    # An event of the poster: the stand's volleyball tournament, with its attachment.
    path=${path/cms\/activity\/:id/cms\/activity\/2002}
    # A health office by its path alone: the page shows the empty item.
    path=${path/for-homies-health-main\/:id/for-homies-health-main\/7001}
    # A section of the discounts, a discount of it and the discounts of the stand's family tag.
    path=${path/discounts\/category\/:category/discounts\/category\/%D0%9C%D0%B0%D0%B3%D0%B0%D0%B7%D0%B8%D0%BD%D1%8B}
    path=${path/discounts\/:id/discounts\/4101}
    path=${path/discounts\/tag\/:tag/discounts\/tag\/%23%23%D1%81%D0%B5%D0%BC%D1%8C%D1%8F}
    # The favourites open on their news tab.
    path=${path/favorites\/:tabKey/favorites\/news}
    # E2E_ROUTES (a pattern of names) walks only those: a page's faults found without the whole walk.
    if [ -n "${E2E_ROUTES:-}" ] && ! [[ $name =~ $E2E_ROUTES ]]; then
      continue
    fi
    if [[ $path == *:* ]]; then
      echo "e2e: $name ($path) takes path parameters and is not opened"
      continue
    fi
    open_route "$name" "$path"
    opened=$((opened + 1))
  done
  echo "e2e: $opened routes opened"
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended during the walk"
}

open_route() {
  local name=$1 path=$2
  local seen
  seen=$(locations | wc -l)
  route_command "go $path"
  wait_until "$E2E_TIMEOUT" _more_locations "$seen" || fail "going to $path logged no location"
  # At its first frame, then once what it loads has come: a list built late is judged as well.
  check_page "$name" "$path" check
  check_page "$name" "$path" "check loaded"
}

# check_page NAME PATH COMMAND: the program's verdict on the page shown, by COMMAND.
check_page() {
  local name=$1 path=$2 command=$3
  local checks verdict
  checks=$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)
  route_command "$command"
  wait_until "$E2E_TIMEOUT" _more_checks "$checks" || fail "the page at $path was never checked ($command)"
  verdict=$(grep 'lumo\.debug\.routes: page ' "$MOBILE_LOG" | tail -n1 | sed 's/.*lumo\.debug\.routes: //')
  echo "e2e: $name ($command): $verdict"
  [[ $verdict == *" ok" ]] && return 0
  # A redirect to a route whose screen is still to come shows that route's placeholder: not this
  # route's fault. A listed route's placeholder, the error page or a route's name written out is.
  local shown item
  shown=${verdict#* shows }
  IFS=',' read -ra items <<< "$shown"
  for item in "${items[@]}"; do
    item=${item# }
    case "$item" in
      error_page) fail "$name ($path) shows the error page" ;;
      placeholder:*)
        if printf '%s\n' "${routes[@]}" | grep -q "^${item#placeholder:} "; then
          fail "$name ($path) shows the placeholder of ${item#placeholder:}, a route with a screen"
        fi
        echo "e2e: $name ($path) went on to ${item#placeholder:}, whose screen is still to come"
        ;;
      *) fail "$name ($path) shows $item" ;;
    esac
  done
}
_more_locations() {
  kill -0 "$MOBILE_PID" 2>/dev/null || fail "the program ended"
  [ "$(locations | wc -l)" -gt "$1" ]
}
_more_checks() {
  [ "$(grep -c 'lumo\.debug\.routes: page ' "$MOBILE_LOG" || true)" -gt "$1" ]
}

e2e_main flow "$@"
