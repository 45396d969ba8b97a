#!/usr/bin/env bash
# Over the showcase world, a new channel from its
# entry page: "Создать канал", the name "Kofe", "Далее", one employee found by name and ticked,
# "Далее", the same employee as moderator, "Далее", "Создать канал": the stand records one public
# createRoom that invites her and the channel service account, her at 50, and the program opens the
# new channel with no page of the flow left.
source "$(dirname "$0")/lib.sh"

ANNA="@anna.sokolova_go.lumo.test:lumo.test"
SERVICE="@service-channel:lumo.test"

flow() {
  stand_start
  curl -sf --max-time 10 -X PUT -H 'Content-Type: application/json' \
    --data-binary @"$E2E_ROOT/teststand/fixtures/homeserver/showcase.json" \
    "$STAND_URL/_stand/homeserver/world" > /dev/null || fail "the stand took no showcase world"
  start_signed_in

  route_command "go /messenger/channel-create-preview"
  wait_until "$E2E_TIMEOUT" _widget_shown '@idCreateChannelBtn' || fail "the entry page showed no \"Создать канал\""
  click_widget '@idCreateChannelBtn'
  wait_until "$E2E_TIMEOUT" _widget_shown '@idChanelName' || fail "\"Создать канал\" opened no channel form"
  click_widget '@idChanelName'
  # Latin letters: a Cyrillic one needs a keymap change of the X server, which a loaded machine
  # may lose; the field's text tells that every letter arrived.
  slow_type "Kofe"
  wait_until "$E2E_TIMEOUT" _name_typed "Kofe" || fail "the name field did not get \"Kofe\": $(widgets | grep '@idChanelName')"
  click_widget '@idNextBtn'

  wait_until "$E2E_TIMEOUT" _widget_shown '@idSearchFIO' || fail "\"Далее\" opened no member picker"
  click_widget '@idSearchFIO'
  slow_type "sokolova"
  key Return
  tick "Соколова Анна"
  wait_until "$E2E_TIMEOUT" _title "Добавить участников (1)" || fail "ticking showed no count in the title"
  click_widget '@idNextBtn'

  wait_until "$E2E_TIMEOUT" _title "Назначить модератора" || fail "the members led to no moderator step"
  tick "Соколова Анна"
  wait_until "$E2E_TIMEOUT" _widget_shown '@idNextBtn' || fail "ticking a moderator showed no \"Далее\""
  click_widget '@idNextBtn'

  wait_until "$E2E_TIMEOUT" _widget_shown '@idCreateChannelDone' || fail "the moderators led to no review"
  click_widget '@idCreateChannelDone'

  wait_requests /_matrix/client/v3/createRoom 1 || fail "the stand saw no createRoom"
  local body
  body=$(stand_get "/_stand/requests?path=/_matrix/client/v3/createRoom" | jq -c '.[0].body | fromjson')
  echo "e2e: createRoom $body"
  jq -e --arg a "$ANNA" --arg s "$SERVICE" \
    '.preset == "public_chat" and .visibility == "public" and .name == "Kofe" and .invite == [$a, $s]
     and .power_level_content_override.users[$a] == 50' <<< "$body" > /dev/null ||
    fail "createRoom was not a public channel of her with her at 50: $body"
  local room
  room=$(room_id "Kofe")
  [ -n "$room" ] || fail "the stand holds no room \"Kofe\""
  wait_until "$E2E_TIMEOUT" _room_location "$room" ||
    fail "the new channel was not opened: $(locations | tail -n 3 | tr '\n' ' ')"
  if widgets | awk '$1 == "@idChanelName" || $1 == "@idCreateChannelDone" { found = 1 } END { exit !found }'; then
    fail "a page of the flow is still shown"
  fi
  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# tick NAME: the listed person clicked.
tick() {
  wait_until "$E2E_TIMEOUT" _row_shown "$1" || fail "the picker listed no $1: $(rows)"
  local row
  row=$(rows | awk -F'\t' -v n="$1" '!found && $3 == n { print; found = 1 }')
  xdotool mousemove --sync "$(cut -f1 <<< "$row")" "$(cut -f2 <<< "$row")" click 1
}
# The name field reads exactly TEXT.
_name_typed() {
  widgets @idChanelNameText | awk -v t="text=$1" '$1 == "@idChanelNameText" && substr($0, length($0) - length(t) + 1) == t { found = 1 }
    END { exit !found }'
}
# The picker's title reads exactly TEXT.
_title() {
  widgets @idPickerTitle | awk -v t="text=$1" '$1 == "@idPickerTitle" && index($0, t) && substr($0, index($0, t)) == t { found = 1 }
    END { exit !found }'
}

e2e_main flow "$@"
