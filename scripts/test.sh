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
  # The suite runs in passes (below), each with its report: one report of them all.
  [ -n "$junit" ] && merge_junit "$junit" "$junit".*
  python3 "$root/scripts/test-times.py" "$build_seconds" "$suite_seconds" "$junit" 10 || true
}
merge_junit() {
  python3 - "$@" <<'MERGE' || true
import sys, xml.etree.ElementTree as ET
out, parts = sys.argv[1], sys.argv[2:]
root = ET.Element('testsuite')
for part in parts:
    try:
        root.extend(ET.parse(part).getroot().iter('testcase'))
    except (OSError, ET.ParseError):
        pass
ET.ElementTree(root).write(out, encoding='utf-8')
MERGE
}
trap 'report_times' EXIT

build_start=$SECONDS
build_status=0
# The suite runs no benchmark: their sources are compiled, their programs not built.
LUMO_BENCHMARKS=${LUMO_BENCHMARKS:-check} "$root/scripts/build.sh" || build_status=$?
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

# One job a core up to eight: past that the CPU-bound tests wait on each other more than the cores
# help. LUMO_TEST_JOBS sets it by hand.
jobs=${LUMO_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -z "${LUMO_TEST_JOBS:-}" ] && [ "$jobs" -gt 8 ] && jobs=8
# The flows spend most of their time waiting for the program they drive (its pages, its requests,
# the window manager): a flow takes under half a core. They run in a pass of their own, after the
# rest, two a core: on two cores the 123 flows took 9.3 min so, against 15.3 one a core, and they
# pass so beside a busy load too (scripts/flaky.sh). The screens' shards (label `waits`) join
# them: nearly half of a shard's time is the shots waiting for real-time animations to end.
# LUMO_E2E_JOBS sets it by hand.
e2e_jobs=${LUMO_E2E_JOBS:-$((jobs * 2))}
cd "$build"
status=0
suite_start=$SECONDS
junit=$build/Testing/test-times.xml
rm -f "$junit" "$junit".*
failed_log=Testing/Temporary/LastTestsFailed.log
: > "$scratch/failed.log"
# pass NAME JOBS CTEST_ARGS...: one ctest run; its failures are added to the run's list, and a
# failed run's log ends with its failed tests' last lines.
pass() {
  local name=$1 pass_jobs=$2 pass_status=0
  shift 2
  rm -f "$failed_log"
  ctest --output-on-failure --timeout 600 -j "$pass_jobs" --output-junit "$junit.$name" "$@" || pass_status=$?
  if [ "$pass_status" -ne 0 ]; then
    status=$pass_status
    # A long run's report keeps only its head and tail: the failed tests' last lines go last, so
    # that a failure seen once can be read there.
    "$root/scripts/failed-tails.py" Testing/Temporary/LastTest.log "$failed_log" || true
    [ -f "$failed_log" ] && cat "$failed_log" >> "$scratch/failed.log"
  fi
  return 0
}
pass tests "$jobs" -LE "^(e2e|waits)$" "$@"
pass flows "$e2e_jobs" -L "^(e2e|waits)$" "$@"
if [ "$status" -ne 0 ]; then
    # Both passes' failures, as ctest --rerun-failed reads them.
    cp "$scratch/failed.log" "$failed_log"
    # The flows drive a real window through an X server beside other jobs; one of a hundred
    # can lose a race with the load (a key pressed while the keymap changes). A few failed tests
    # run once more, alone: those that pass then are named as flaky, to be mended, and do not fail
    # the run; a test that fails again does, and so does a run with many failures.
    failed=$(grep -c . "$failed_log" 2>/dev/null || true)
    failed=${failed:-0}
    if [ "${LUMO_TEST_RERUN:-1}" = 1 ] && [ "$failed" -ge 1 ] && [ "$failed" -le 3 ]; then
        cp "$failed_log" "$scratch/first-failed.log"
        echo "==== run again alone: $(cut -d: -f2 "$scratch/first-failed.log" | tr '\n' ' ')"
        status=0
        ctest --output-on-failure --timeout 600 -j 1 --rerun-failed || status=$?
        if [ "$status" -eq 0 ]; then
            echo "==== FLAKY (failed once, passed alone): $(cut -d: -f2 "$scratch/first-failed.log" | tr '\n' ' ')"
        fi
    fi
fi
exit "$status"
