#!/usr/bin/env bash
# A back end slow to answer the remote configuration: the next start paints the lock page before
# that answer comes, the answer still arrives, and the PIN leads to the shell as usual.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  mobile_close
  after quit clean_exit

  stand_post /_stand/script \
    '{"method": "GET", "path": "/lumo-user-params/api/v1/common", "delayMs": 2000, "times": 0,
      "json": {"headers": {"headerSystemId": "s", "headerAppId": "a"},
               "cloud": {"gatewayUrl": "http://gateway.invalid", "microservices": {}},
               "mobile": {"apps": {}}}}' > /dev/null || fail "the stand took no script"
  local configs_before launched painted asked
  configs_before=$(request_count /lumo-user-params/api/v1/common)
  launched=$(now_ms)
  mobile_start
  wait_log 'first page painted at /auth' || fail "the lock page was never painted"
  painted=$(TZ=UTC date -d "$(grep -m1 'first page painted at' "$MOBILE_LOG" | cut -c1-23)" +%s%3N)
  wait_requests /lumo-user-params/api/v1/common $((configs_before + 1)) ||
    fail "the program never asked for the remote configuration"
  asked=$(requests /lumo-user-params/api/v1/common | tail -n +$((configs_before + 1)) | head -n1 | jq .ms)
  echo "e2e: the lock page painted $((painted - launched)) ms after the launch," \
    "the configuration was asked $((asked - launched)) ms after it and answered 2000 ms later"
  [ "$painted" -lt $((asked + 2000)) ] || fail "the lock page waited for the remote configuration"
  unlock 13579
  reach_shell
}

e2e_main flow "$@"
