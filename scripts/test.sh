#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMO_BUILD_DIR:-$root/build}

"$root/scripts/build.sh"

# Tests write nothing into the real home: Qt, GStreamer, wine and friends all do otherwise.
scratch=$(mktemp -d /tmp/lumo-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
cd "$build"
status=0
ctest --output-on-failure --timeout 600 -j "$jobs" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    # A long run's report keeps only its head and tail: the failed tests' last lines go last, so
    # that a failure seen once can be read there.
    "$root/scripts/failed-tails.py" Testing/Temporary/LastTest.log Testing/Temporary/LastTestsFailed.log || true
fi
exit "$status"
