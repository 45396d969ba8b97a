#!/usr/bin/env bash
# Runs the pinned matrix-js-sdk against a stand of its own: installs the package (npm ci, from the
# committed lock file) into WORK_DIR, starts TESTSTAND on a free port and runs client_flow.mjs.
# Exit 77 (skipped) when node or npm is missing or npm cannot fetch the package.
# Usage: run.sh TESTSTAND WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stand=${1:?usage: run.sh TESTSTAND WORK_DIR}
work=${2:?usage: run.sh TESTSTAND WORK_DIR}

for tool in node npm; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

mkdir -p "$work"
# Installed once per lock file; a changed lock file installs anew.
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules/matrix-js-sdk" ]; then
  rm -rf "$work/node_modules" "$work/package-lock.json"
  cp "$here/package.json" "$work/package.json"
  cp "$here/package-lock.json" "$work/package-lock.installing.json"
  mv "$work/package-lock.installing.json" "$work/package-lock.json"
  if ! (cd "$work" && timeout 240 npm ci --no-audit --no-fund --fetch-retries=1 --cache "$work/npm-cache" > "$work/npm-ci.log" 2>&1); then
    echo "skipped: npm could not install matrix-js-sdk (the registry may be out of reach):"
    tail -n 5 "$work/npm-ci.log"
    rm -f "$work/package-lock.json"
    exit 77
  fi
fi
cp "$here/client_flow.mjs" "$here/resolve_loader.mjs" "$work/"

log="$work/stand.log"
# The file exists before the stand's shell opens it: the first read below may come first.
: > "$work/stand.out"
"$stand" --port 0 > "$work/stand.out" 2> "$log" &
stand_pid=$!
trap 'kill "$stand_pid" 2> /dev/null || true; wait "$stand_pid" 2> /dev/null || true' EXIT
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^teststand port //p' "$work/stand.out")
  [ -n "$port" ] && break
  if ! kill -0 "$stand_pid" 2> /dev/null; then
    echo "the stand did not start:"
    cat "$log"
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the stand named no port within 20 s"
  exit 1
fi

cd "$work"
timeout 180 node --no-warnings --experimental-loader ./resolve_loader.mjs client_flow.mjs "http://127.0.0.1:$port"
