#!/usr/bin/env bash
# Runs the Windows host program `mobile` under wine on a virtual X screen and
# drives it with host_driver.exe: single instance, hide on close, showing
# again, final close, DPI scaling; then checks what the stand-in engine was
# asked for.
#   wine-test-host.sh BIN_DIR [LOG_DIR]
set -euo pipefail

if [ -z "${LUMO_WINE_UNDER_XVFB:-}" ]; then
    # Large enough for the window at 144 DPI (1920x1080) with room around it.
    # A display numbered by the server itself: other tests start displays side by side.
    LUMO_WINE_UNDER_XVFB=1 exec "$(dirname "$0")/../tests/support/with-xvfb.sh" -s "-screen 0 2560x1440x24" "$0" "$@"
fi

BIN_DIR=$(cd "$1" && pwd)
source "$(dirname "$0")/wine-env.sh"
require_files "$BIN_DIR" mobile.exe cipherbridge_plugin.dll host_driver.exe

wine_session_start
LOGDIR=${2:-$WINE_SESSION_DIR/logs}
rm -rf "$LOGDIR"
mkdir -p "$LOGDIR"

# An installation with its data folder, and one without.
install="$WINE_SESSION_DIR/work/install"
bare="$WINE_SESSION_DIR/work/bare"
mkdir -p "$install/data/assets" "$bare"
cp "$BIN_DIR/mobile.exe" "$BIN_DIR/cipherbridge_plugin.dll" "$install/"
cp "$BIN_DIR/mobile.exe" "$BIN_DIR/cipherbridge_plugin.dll" "$bare/"
: >"$install/data/app.so"
: >"$install/data/icudtl.dat"

# drive NAME ARGS...: runs host_driver and passes its own checks through.
drive() {
    local name=$1 status=0
    shift
    wine_run "$name" "$BIN_DIR/host_driver.exe" "$@" || status=$?
    tr -d '\r' <"$LOGDIR/$name.out" | sed "s/^/  [$name] /"
    expect_equal "$name: host_driver passes" "$status" 0
}

drive full full "$(winpath "$install/mobile.exe")" "$(winpath "$bare/mobile.exe")"

# What the engine heard, in order: the start without data, then the first
# instance with its arguments as UTF-8 in hex (a lone surrogate gives an empty
# one), its one built plug-in, the font change and the shutdown. The second
# starts never reach the engine.
expected=$(
    cat <<'TRACE'
standin-engine: project assets=data\\assets icu=data\\icudtl.dat app=data\\app.so entry=[]\n
standin-engine: application library missing\n
standin-engine: project assets=data\\assets icu=data\\icudtl.dat app=data\\app.so entry=[]\n
standin-engine: argument 0 [616c706861]\n
standin-engine: argument 1 [74776f20776f726473]\n
standin-engine: argument 2 []\n
standin-engine: argument 3 [d0b6]\n
standin-engine: view\n
standin-engine: registrar CipherbridgePluginCApi\n
standin-plugin: CipherbridgePluginCApi registered\n
standin-engine: reload system fonts\n
standin-engine: shutdown\n
TRACE
)
actual=$(debug_messages full | grep '^standin-' | sed 's/^standin-engine: view [0-9]*x[0-9]*\\n$/standin-engine: view\\n/')
expect_equal "engine and plug-in calls of the first instance" "$actual" "$expected"

# At 144 DPI the logical 1280x720 become 1920x1080.
wine_run dpi reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f || true
drive dpi144 geometry "$(winpath "$install/mobile.exe")" 144

finish
