#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMO_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
# Every program the scripts and flows call, before the build: a missing one would fail a flow
# half an hour later with "command not found".
missing=$(awk '{ sub(/#.*/, "") } NF >= 2 && $3 != "by-hand" { print $1, $2 }' "$root/scripts/programs.txt" |
  while read -r program package; do
    command -v "$program" > /dev/null || echo "  $program (Debian package $package)"
  done)
if [ -n "$missing" ]; then
  echo "test: these programs are missing; install their packages (scripts/install-deps.sh):"
  echo "$missing"
  exit 1
fi

# Every run's log ends with where its time went, a failed one's too: the build's and the suite's
# minutes and the slowest tests.
build_seconds=0
suite_start=""
junit=""
report_times() {
  local suite_seconds=0
  [ -n "$suite_start" ] && suite_seconds=$((SECONDS - suite_start))
  python3 "$root/scripts/test-times.py" "$build_seconds" "$suite_seconds" "$junit" 10 || true
}
trap 'report_times' EXIT

build_start=$SECONDS
build_status=0
"$root/scripts/build.sh" || build_status=$?
build_seconds=$((SECONDS - build_start))
[ "$build_status" -eq 0 ] || exit "$build_status"

# Tests write nothing into the real home: Qt, GStreamer, wine and friends all do otherwise.
scratch=$(mktemp -d /tmp/lumo-test.XXXXXX)
trap 'rm -rf "$scratch"; report_times' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen

# One job a core up to eight: past that the flows' X servers and stands wait on each other more than
# the cores help. LUMO_TEST_JOBS sets it by hand.
jobs=${LUMO_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -z "${LUMO_TEST_JOBS:-}" ] && [ "$jobs" -gt 8 ] && jobs=8
cd "$build"
status=0
suite_start=$SECONDS
junit=$build/Testing/test-times.xml
rm -f "$junit"
ctest --output-on-failure --timeout 600 -j "$jobs" --output-junit "$junit" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    # A long run's report keeps only its head and tail: the failed tests' last lines go last, so
    # that a failure seen once can be read there.
    "$root/scripts/failed-tails.py" Testing/Temporary/LastTest.log Testing/Temporary/LastTestsFailed.log || true
    # The flows drive a real window through an X server beside other jobs; one of a hundred
    # can lose a race with the load (a key pressed while the keymap changes). A few failed tests
    # run once more, alone: those that pass then are named as flaky, to be mended, and do not fail
    # the run; a test that fails again does, and so does a run with many failures.
    failed=$(grep -c . Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
    failed=${failed:-0}
    if [ "${LUMO_TEST_RERUN:-1}" = 1 ] && [ "$failed" -ge 1 ] && [ "$failed" -le 3 ]; then
        cp Testing/Temporary/LastTestsFailed.log "$scratch/first-failed.log"
        echo "==== run again alone: $(cut -d: -f2 "$scratch/first-failed.log" | tr '\n' ' ')"
        status=0
        ctest --output-on-failure --timeout 600 -j 1 --rerun-failed || status=$?
        if [ "$status" -eq 0 ]; then
            echo "==== FLAKY (failed once, passed alone): $(cut -d: -f2 "$scratch/first-failed.log" | tr '\n' ' ')"
        fi
    fi
fi
exit "$status"
