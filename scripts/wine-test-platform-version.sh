#!/usr/bin/env bash
# Checks the crypto plug-in's platform version text under wine, with wine
# reporting one Windows version after another.
#   wine-test-platform-version.sh BIN_DIR [LOG_DIR]
set -euo pipefail

BIN_DIR=$(cd "$1" && pwd)
source "$(dirname "$0")/wine-env.sh"
require_files "$BIN_DIR" platform_version_test.exe platform_version_test_unmanifested.exe

wine_session_start
LOGDIR=${2:-$WINE_SESSION_DIR/logs}
rm -rf "$LOGDIR"
mkdir -p "$LOGDIR"

# version_case PROGRAM WINE_VERSION EXPECTED: the version wine reports to
# PROGRAM alone is set through its application defaults.
version_case() {
    local program=$1 version=$2 expected=$3 status=0
    wine_run reg reg add "HKCU\\Software\\Wine\\AppDefaults\\$program" /v Version /d "$version" /f || true
    wine_run "$program-$version" "$BIN_DIR/$program" "$expected" || status=$?
    if [ "$status" -eq 0 ]; then
        pass "$program as $version: [$expected]"
    else
        fail "$program as $version: $(tr -d '\r' <"$LOGDIR/$program-$version.out")"
    fi
}

version_case platform_version_test.exe win10 "Windows 10+"
version_case platform_version_test.exe win81 "Windows 8"
version_case platform_version_test.exe win8 "Windows 8"
version_case platform_version_test.exe win7 "Windows 7"
version_case platform_version_test.exe vista "Windows "
# Without the host's compatibility declarations Windows 10 reports itself as 8.
version_case platform_version_test_unmanifested.exe win10 "Windows 8"

finish
