#!/usr/bin/env bash
# Where a warm start's heap goes a room: our program signed in as ivan.petrov with N generated
# rooms of 20 messages (as scripts/compare-private-memory.sh does), started again from its cache
# under heaptrack, and stopped hard once its private memory settles, so that what heaptrack counts
# as not freed is what the program held at that moment. Run for two counts, it prints the
# functions whose live heap grows the most between them, in bytes per further room (inclusive:
# a function counts what it and what it calls allocated), and the program's RssAnon.
#
#   scripts/heap-per-room.sh [LOW HIGH]      (default 500 2000)
#
# HEAP_KEEP=DIR keeps the heaptrack files there. Needs heaptrack (Debian's package) and the build
# in build/ (scripts/build.sh first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${LUMO_BIN_DIR:-$root/build/bin}
E2E_TIMEOUT=${E2E_TIMEOUT:-900}
source "$root/tests/e2e/lib.sh"

IVAN=ivan.petrov@go.lumo.test

measure() {
  local rooms=$HEAP_ROOMS
  stand_start
  local last
  last=$(curl -sf --max-time 600 -X POST -H 'Content-Type: application/json' \
    --data "$(jq -nc --arg u "$IVAN" --argjson r "$rooms" '{user: $u, rooms: $r, events: 20}')" \
    "$STAND_URL/_stand/homeserver/generate" | jq -r '.rooms | last') || fail "the stand did not generate $rooms rooms"
  local joined
  joined="lumo\.messenger\.rooms: joined rooms .*$(sed 's/[.!]/\\&/g' <<< "$last")"

  mobile_start
  sign_in ivan.petrov 'Lumo-2024!'
  set_pin 13579
  reach_shell
  wait_log "$joined"
  mobile_close

  # The warm start under heaptrack: the launcher becomes the program, so its pid is the window's.
  local traced=$E2E_DIR/traced
  mkdir -p "$traced"
  ln -sf "$bin"/* "$traced"/
  rm "$traced/mobile"
  mkfifo "$E2E_DIR/heaptrack.fifo"
  /usr/lib/heaptrack/libexec/heaptrack_interpret < "$E2E_DIR/heaptrack.fifo" | zstd -q -c > "$HEAP_FILE" &
  local interpreter=$!
  cat > "$traced/mobile" << EOF
#!/bin/sh
LD_PRELOAD=/usr/lib/heaptrack/libheaptrack_preload.so DUMP_HEAPTRACK_OUTPUT=$E2E_DIR/heaptrack.fifo exec "$bin/mobile" "\$@"
EOF
  chmod +x "$traced/mobile"
  local plain=$E2E_BIN
  E2E_BIN=$traced
  mobile_start
  E2E_BIN=$plain
  unlock 13579
  reach_shell
  wait_log "$joined"
  # Settled: three readings 2 s apart within 1%.
  local previous=0 steady=0 now
  for _ in $(seq 1 120); do
    now=$(awk '/^RssAnon:/ {print $2}' "/proc/$MOBILE_PID/status")
    if [ "$previous" -gt 0 ] && [ $((now > previous ? now - previous : previous - now)) -le $((previous / 100)) ]; then
      steady=$((steady + 1))
      [ "$steady" -ge 2 ] && break
    else
      steady=0
    fi
    previous=$now
    sleep 2
  done
  echo "$now" > "$HEAP_FILE.rss"
  kill -KILL "$MOBILE_PID"
  wait "$MOBILE_PID" 2> /dev/null || true
  MOBILE_PID=
  wait "$interpreter" || true
}

if [ "${1:-}" = "--inside" ]; then
  e2e_main measure "$@"
  exit
fi

low=${1:-500}
high=${2:-2000}
out=${HEAP_KEEP:-$(mktemp -d /tmp/lumo-heap.XXXXXX)}
mkdir -p "$out"
for rooms in "$low" "$high"; do
  echo "heap: $rooms rooms ..."
  HEAP_ROOMS=$rooms HEAP_FILE=$out/heaptrack.$rooms.zst e2e_main measure "$bin" "$root" "$bin/notification_host"
  heaptrack_print -f "$out/heaptrack.$rooms.zst" --flamegraph-cost-type leaked -F "$out/stacks.$rooms.txt" > /dev/null
done

python3 - "$low" "$high" "$out" << 'EOF'
import collections, sys
low, high, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]

def inclusive(path):
    total, by = 0, collections.Counter()
    for line in open(path, encoding='utf-8', errors='replace'):
        stack, _, cost = line.rstrip('\n').rpartition(' ')
        cost = int(cost)
        total += cost
        for frame in set(stack.split(';')):
            by[frame] += cost
    return total, by

(t0, a), (t1, b) = inclusive(f'{out}/stacks.{low}.txt'), inclusive(f'{out}/stacks.{high}.txt')
rooms = high - low
rss = [int(open(f'{out}/heaptrack.{n}.zst.rss').read()) for n in (low, high)]
print(f'live heap: {t0 / 1e6:.1f} MB at {low} rooms, {t1 / 1e6:.1f} MB at {high}: '
      f'{(t1 - t0) / rooms / 1e3:.1f} KB a further room')
print(f'RssAnon under heaptrack: {rss[0] / 1024:.1f} MB, {rss[1] / 1024:.1f} MB: '
      f'{(rss[1] - rss[0]) / rooms:.1f} KiB a further room')
print(f'{"bytes/room":>10}  function (inclusive)')
grown = sorted(((b[f] - a.get(f, 0)) / rooms, f) for f in b)
for per_room, frame in reversed(grown[-80:]):
    print(f'{per_room:10.0f}  {frame[:200]}')
EOF
echo "heaptrack files: $out"
