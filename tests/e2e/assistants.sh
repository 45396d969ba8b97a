#!/usr/bin/env bash
# The calendar's assistants as the signed-in user manages them: the cabinet's "Ассистенты" lists
# the one assistant the stand starts with; her card in its assistant mode, "Удалить" and the
# confirmation: the stand records one DELETE without "serviceName", the card closes and the list,
# loaded again, is empty. Then "Назначить ассистента", a colleague ticked in the picker, "Выбрать"
# and "Подтвердить": one PUT naming her for the calendar, the picker closes and the list shows her.
source "$(dirname "$0")/lib.sh"

ROLE_LIST=/lumo-user-auth/api/v1/role/list
ROLE_SAVE=/lumo-user-auth/api/v1/role/save

flow() {
  stand_start
  start_signed_in

  wait_until "$E2E_TIMEOUT" _widget_shown appBarProfileBtn || fail "the bar shows no profile button"
  click_widget appBarProfileBtn
  wait_location /home/profile
  wait_until "$E2E_TIMEOUT" _widget_shown ProfileAssistantsRow || fail "the cabinet shows no \"Ассистенты\""
  click_widget ProfileAssistantsRow
  wait_location /home/profile/assistants
  wait_until "$E2E_TIMEOUT" _widget_shown AssistantRow || fail "the list shows no assistant"

  click_widget AssistantRow
  wait_until "$E2E_TIMEOUT" _assistant_card || fail "the assistant's card never opened: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until "$E2E_TIMEOUT" _widget_shown @idContactDelete || fail "the assistant's card offers no \"Удалить\""
  if _widget_shown @idContactShare; then
    fail "the assistant's card offers \"Отправить\""
  fi
  click_widget @idContactDelete
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "\"Удалить\" asked nothing"
  widgets @idModalTitle | grep -qF 'text=Убрать из ассистентов' || fail "the removal asked something else: $(widgets @idModalTitle)"
  click_widget @idConfirmBtn
  wait_requests "$ROLE_LIST" 1 || fail "the removal sent nothing"
  local body
  body=$(stand_get "/_stand/requests?path=$ROLE_LIST" | jq -c '.[0].body | fromjson')
  echo "e2e: removal $body"
  jq -e '.upn == "emp02@go.lumo.test" and .linkUpn == "ivan.petrov@go.lumo.test" and (has("serviceName") | not)' \
    <<< "$body" > /dev/null || fail "the removal named another role: $body"
  wait_log 'lumo\.router: back to /home/profile/assistants$'
  wait_until "$E2E_TIMEOUT" _widget_shown @idAssignAssistantBtn || fail "the emptied list shows no \"Назначить ассистента\""

  click_widget @idAssignAssistantBtn
  wait_location /home/profile/assistants/add-assistants
  wait_until "$E2E_TIMEOUT" _widget_shown usersPickerCheckbox || fail "the picker lists nobody to tick"
  click_widget usersPickerCheckbox
  wait_until "$E2E_TIMEOUT" _widget_shown usersPickerCounter || fail "ticking chose nobody"
  click_widget usersPickerAction
  wait_until "$E2E_TIMEOUT" _widget_shown @idConfirmBtn || fail "\"Выбрать\" asked nothing"
  widgets @idModalTitle | grep -qF 'text=Назначить ассистентом' || fail "\"Выбрать\" asked something else: $(widgets @idModalTitle)"
  click_widget @idConfirmBtn
  wait_requests "$ROLE_SAVE" 1 || fail "the confirmation sent nothing"
  body=$(stand_get "/_stand/requests?path=$ROLE_SAVE" | jq -c '.[0].body | fromjson')
  echo "e2e: addition $body"
  jq -e '(.list | length) == 1 and .list[0].serviceName == "lumo-calendar" and .list[0].objType == "calendar"
         and .list[0].role == "ASSISTANT" and .list[0].linkUpn == "ivan.petrov@go.lumo.test"
         and .list[0].upn != "ivan.petrov@go.lumo.test"' <<< "$body" > /dev/null ||
    fail "the addition named another role: $body"
  wait_until "$E2E_TIMEOUT" _widget_shown AssistantRow || fail "the list shows no new assistant"
  if _widget_shown usersPickerAction; then
    fail "the picker stayed open"
  fi

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

_assistant_card() {
  locations | tail -n +$((SEEN + 1)) | grep -qE '^/contacts/all/user-detail\?.*isAssistant=true'
}

e2e_main flow "$@"
