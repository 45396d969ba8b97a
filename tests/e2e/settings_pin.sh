#!/usr/bin/env bash
# The PIN changed from the profile's settings: "Настройки" opens the list, "Изменить пин-код" the
# old PIN's page, the new PIN typed twice lands back on the list; the program started again opens
# the shell with the new PIN. Then "Мессенджер" and the large text: the stand records the
# "FONT_SIZE" change.
source "$(dirname "$0")/lib.sh"

SAVE=/lumo-user-params/api/v1/save

flow() {
  stand_start
  start_signed_in

  to_settings
  wait_until "$E2E_TIMEOUT" _widget_shown @idChangePINBtn || fail "the settings offer no \"Изменить пин-код\""
  mark_focus
  click_widget @idChangePINBtn
  wait_location /home/profile/settings/edit-pin
  wait_focus LockScreen
  mark_focus
  type_text 13579
  wait_location /home/profile/settings/set-pin
  wait_focus LockScreen
  type_text 24680
  type_text 24680
  wait_log 'lumo\.router: back to /home/profile/settings$'
  wait_until "$E2E_TIMEOUT" _widget_shown @idChangePINBtn || fail "the PIN change did not land on the settings"

  mobile_close
  after quit clean_exit
  restart_to_shell 24680

  to_settings
  wait_until "$E2E_TIMEOUT" _widget_shown SettingsMessengerRow || fail "the settings offer no \"Мессенджер\""
  click_widget SettingsMessengerRow
  wait_location /home/profile/settings/messenger-scale-settings
  wait_until "$E2E_TIMEOUT" _widget_shown @idlargeTextBtn || fail "the text size page shows no large size"
  click_widget @idlargeTextBtn
  wait_requests "$SAVE" 1 || fail "the large size sent nothing"
  local body
  body=$(stand_get "/_stand/requests?path=$SAVE" | jq -c '.[-1].body | fromjson')
  echo "e2e: text size $body"
  jq -e '.serviceName == "mobile-app" and .paramGroup == "MESSENGER" and .params.FONT_SIZE == "LARGE"' \
    <<< "$body" > /dev/null || fail "the text size sent something else: $body"

  if grep -E 'lumo\.async: async task .* failed|lumo\.crash: ' "$MOBILE_LOG"; then
    fail "the program logged an uncaught error"
  fi
}

# to_settings: the profile from the bar, then its "Настройки".
to_settings() {
  wait_until "$E2E_TIMEOUT" _widget_shown appBarProfileBtn || fail "the bar shows no profile button"
  click_widget appBarProfileBtn
  wait_location /home/profile
  wait_until "$E2E_TIMEOUT" _widget_shown @idSettingsBtn || fail "the profile shows no \"Настройки\""
  click_widget @idSettingsBtn
  wait_location /home/profile/settings
}

e2e_main flow "$@"
