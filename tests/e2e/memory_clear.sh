#!/usr/bin/env bash
# The memory page's "Очистить кеш" as ivan.petrov meets it: with a crop and a downloaded file in
# the cache folder, the page shows their size; clearing removes them and keeps the messenger's
# open database, whose rooms then need no cold sync: after a restart the first /sync carries the
# token it had.
source "$(dirname "$0")/lib.sh"

flow() {
  stand_start
  start_signed_in
  wait_syncs 2

  local database
  database=$(find "$XDG_DATA_HOME" -name messenger_cache.sqlite 2>/dev/null | head -n1)
  [ -n "$database" ] || fail "the messenger keeps no database under $XDG_DATA_HOME"
  local attachments="$XDG_CACHE_HOME/$(basename "$(dirname "$database")")/attachments"
  mkdir -p "$attachments"
  head -c 3000 /dev/zero > "$attachments/crop-0b1c.jpg"
  head -c 2000 /dev/zero > "$attachments/payslip-2023-10.pdf"

  route_command "go /home/profile/cache-memory-page"
  wait_location /home/profile/cache-memory-page
  # 5,000 bytes of downloads; the database is kept, so it counts for nothing.
  wait_until "$E2E_TIMEOUT" _at_shown CacheSizeText "4.88 Кб" ||
    fail "the page shows another size: $(widgets CacheSizeText)"
  click_widget CacheClearBtn
  wait_until "$E2E_TIMEOUT" _at_shown CacheSizeText "0.00 Б" ||
    fail "after the clearing the page shows $(widgets CacheSizeText)"
  [ -z "$(find "$attachments" -type f)" ] || fail "files stayed in the cache: $(find "$attachments" -type f)"
  [ -f "$database" ] || fail "the clearing deleted the messenger's database"
  no_crash_in_log

  mobile_close
  clean_exit
  [ -f "$database" ] || fail "the messenger's database went at the close"
  restart_to_shell 13579
}

e2e_main flow "$@"
