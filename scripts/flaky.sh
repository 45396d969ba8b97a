#!/usr/bin/env bash
# Hunts flaky tests: runs ctest's tests again and again on two pinned cores with a competing CPU load
# beside them, and prints each test that failed at least once with its count of failures.
#
#   scripts/flaky.sh [ctest -R pattern] [runs]
#
# The build must exist (scripts/build.sh). LUMO_FLAKY_CPUS picks the cores (default 0,1),
# LUMO_FLAKY_LOAD the number of busy loops beside the tests (default 2, at the lowest priority),
# LUMO_FLAKY_JOBS ctest's parallel jobs (default 4: two a core, as the test command runs the
# flows), LUMO_FLAKY_REPEAT the repeats of each test within a run (default 1), LUMO_FLAKY_KEEP a
# folder that keeps the logs of runs with failures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMO_BUILD_DIR:-$root/build}
pattern=${1:-}
runs=${2:-5}
cpus=${LUMO_FLAKY_CPUS:-0,1}
load=${LUMO_FLAKY_LOAD:-2}
jobs=${LUMO_FLAKY_JOBS:-4}
repeat=${LUMO_FLAKY_REPEAT:-1}

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "flaky: no build in $build; run scripts/build.sh first" >&2
  exit 2
fi

# The same private home and runtime folder as scripts/test.sh gives the suite.
scratch=$(mktemp -d /tmp/lumo-flaky.XXXXXX)
loaders=()
cleanup() {
  for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
# A stopped hunt stops its busy loops too.
trap 'exit 143' TERM
trap 'exit 130' INT
mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/logs"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen

for ((i = 0; i < load; i++)); do
  taskset -c "$cpus" nice -n 19 sh -c 'while :; do :; done' &
  loaders+=($!)
done

args=(--timeout 600 -j "$jobs" --output-on-failure)
[ -n "$pattern" ] && args+=(-R "$pattern")

# Each run is a whole pass over the selection with every test repeated LUMO_FLAKY_REPEAT times
# until it fails (ctest's --repeat until-fail): a test's count is the number of runs in which it
# failed, so a rare failure shows against how often it was tried.
cd "$build"
for ((run = 1; run <= runs; run++)); do
  log=$scratch/logs/run-$run.log
  taskset -c "$cpus" ctest "${args[@]}" --repeat "until-fail:$repeat" >"$log" 2>&1 || true
  # ctest lists the failures after this line, one "<number> - <name> (<why>)" each; skipped tests
  # are listed there too and do not count.
  failed=$(awk '/^The following tests FAILED:/ { on = 1; next } on && /^[[:space:]]*[0-9]+ - / && !/\(Skipped\)$/ {
      sub(/^[[:space:]]*[0-9]+ - /, ""); sub(/ \([^)]*\)$/, ""); print }' "$log")
  count=$(printf '%s' "$failed" | grep -c . || true)
  summary=$(grep -E 'tests passed' "$log" | tail -1 || true)
  echo "flaky: run $run of $runs: ${summary:-no summary} (${count} failed)"
  [ -n "$failed" ] && printf '%s\n' "$failed" >>"$scratch/failures"
  if [ -n "$failed" ] && [ -n "${LUMO_FLAKY_KEEP:-}" ]; then
    mkdir -p "$LUMO_FLAKY_KEEP" && cp "$log" "$LUMO_FLAKY_KEEP/run-$run.log"
  fi
done

if [ -s "$scratch/failures" ]; then
  echo "flaky: tests that failed at least once (failures of $runs runs):"
  sort "$scratch/failures" | uniq -c | sort -rn
  exit 1
fi
echo "flaky: no test failed in $runs runs"
