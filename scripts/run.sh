#!/usr/bin/env bash
# Installs what is missing, builds, starts the local test back end and the program against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMO_BUILD_DIR:-$root/build}

"$root/scripts/build.sh"

bin="$build/bin"
log=$(mktemp /tmp/lumo-teststand.XXXXXX)
"$bin/teststand" > "$log" 2>&1 &
stand=$!
trap 'kill "$stand" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
  grep -q '^teststand port ' "$log" && break
  sleep 0.1
done
port=$(sed -n 's/^teststand port \([0-9]*\)$/\1/p' "$log" | head -n1)
if [ -z "$port" ]; then
  echo "run: the test back end did not start:" >&2
  cat "$log" >&2
  exit 1
fi
echo "run: test back end on 127.0.0.1:$port"

# The program reaches the stand only through its deployment configuration.
deployment=$(mktemp /tmp/lumo-deployment.XXXXXX.json)
trap 'kill "$stand" 2>/dev/null || true; rm -f "$log" "$deployment"' EXIT
# LUMO_FLAVOUR=vesk runs the Vesk flavour.
"$root/scripts/write-deployment.sh" "$deployment" "http://127.0.0.1:$port" ${LUMO_FLAVOUR:+"$LUMO_FLAVOUR"}
export LUMO_DEPLOYMENT_FILE="$deployment"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display, running under xvfb-run"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/mobile" "$@"
else
  "$bin/mobile" "$@"
fi
