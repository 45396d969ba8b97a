# shellcheck shell=bash
# Sourced by the wine test scripts: a throw-away wine session and small helpers.
#
# wine_session_start makes a temporary folder for the wine prefix, HOME and
# XDG_RUNTIME_DIR, starts a persistent wineserver and boots the prefix with
# every output detached (wine's background services inherit the descriptors
# of whoever starts them, and a pipe held open by them never ends), and stops
# the server and removes the folder when the script exits, however it exits.

WINE=${WINE:-wine}
WINESERVER=${WINESERVER:-wineserver}
WINE_RUN_TIMEOUT_S=${WINE_RUN_TIMEOUT_S:-120}

wine_session_cleanup() {
    local status=$?
    if [ -n "${WINEPREFIX:-}" ]; then
        "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
        "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    fi
    if [ -n "${WINE_SESSION_DIR:-}" ] && [ -d "$WINE_SESSION_DIR" ]; then
        chmod -R u+rwX "$WINE_SESSION_DIR" 2>/dev/null || true
        rm -rf "$WINE_SESSION_DIR"
    fi
    exit "$status"
}

wine_session_start() {
    WINE_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lumo-wine.XXXXXX")
    trap wine_session_cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -p "$WINE_SESSION_DIR/home" "$WINE_SESSION_DIR/runtime" "$WINE_SESSION_DIR/work"
    chmod 700 "$WINE_SESSION_DIR/runtime"
    export WINEPREFIX="$WINE_SESSION_DIR/prefix"
    export HOME="$WINE_SESSION_DIR/home"
    export XDG_RUNTIME_DIR="$WINE_SESSION_DIR/runtime"
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEDEBUG=-all
    export WINEARCH=win64
    mkdir -p "$WINEPREFIX"
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    timeout "$WINE_RUN_TIMEOUT_S" "$WINE" wineboot </dev/null >/dev/null 2>&1
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || {
        echo "wine-env: the wine prefix did not boot" >&2
        return 1
    }
}

# The Windows form of a Unix path, through wine's drive Z:.
winpath() {
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}

# wine_run LOGNAME PROGRAM [ARGS...]: runs a Windows program with its output
# in LOGDIR/LOGNAME.out and .err and the debug output on stderr; returns its exit code.
wine_run() {
    local name=$1
    shift
    local status=0
    WINEDEBUG=-all,warn+seh timeout "$WINE_RUN_TIMEOUT_S" "$WINE" "$@" \
        </dev/null >"$LOGDIR/$name.out" 2>"$LOGDIR/$name.err" || status=$?
    return "$status"
}

# The texts a run wrote to the debug output, one a line, escapes as wine prints them.
debug_messages() {
    sed -n 's/^[0-9a-f]*:warn:seh:OutputDebugStringA "\(.*\)"$/\1/p' "$LOGDIR/$1.err"
}

FAILURES=0

pass() {
    echo "ok: $*"
}

fail() {
    echo "FAIL: $*"
    FAILURES=$((FAILURES + 1))
}

# expect_equal WHAT ACTUAL EXPECTED
expect_equal() {
    if [ "$2" == "$3" ]; then
        pass "$1"
    else
        fail "$1"
        echo "  expected: $(printf '%s' "$3" | tr '\n' '|')"
        echo "  actual:   $(printf '%s' "$2" | tr '\n' '|')"
    fi
}

finish() {
    if [ "$FAILURES" -eq 0 ]; then
        echo "all checks passed"
        return 0
    fi
    echo "$FAILURES check(s) FAILED; logs in $LOGDIR"
    return 1
}

# require_files DIR FILE...: the cross build's programs must be there.
require_files() {
    local dir=$1
    shift
    local file
    for file in "$@"; do
        if [ ! -f "$dir/$file" ]; then
            echo "missing $dir/$file: build the target windows_cross first" >&2
            exit 1
        fi
    done
}
