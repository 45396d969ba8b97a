#!/usr/bin/env bash
# Runs FolderPurge.exe under wine on trees made here and checks its debug
# messages, its exit code and what is left of each tree.
#   wine-test-folder-purge.sh BIN_DIR [LOG_DIR]
# BIN_DIR holds the programs of the Windows cross build.
set -euo pipefail

BIN_DIR=$(cd "$1" && pwd)
source "$(dirname "$0")/wine-env.sh"
require_files "$BIN_DIR" FolderPurge.exe exact_cmdline.exe

wine_session_start
LOGDIR=${2:-$WINE_SESSION_DIR/logs}
rm -rf "$LOGDIR"
mkdir -p "$LOGDIR"
WORK="$WINE_SESSION_DIR/work"
PURGE=$(winpath "$BIN_DIR/FolderPurge.exe")
EXACT="$BIN_DIR/exact_cmdline.exe"

START='Start FolderPurge.\n'
DELETED="$START"$'\n''Directory deleted successfully.\n'
FAILED="$START"$'\n''Failed to delete directory.\n'
NO_PATH="$START"$'\n''No directory path provided.\n'

# purge NAME EXPECTED_MESSAGES COMMAND_LINE_REST: runs the tool with exactly
# that text after its name.
purge() {
    local name=$1 expected=$2 rest=$3 status=0
    wine_run "$name" "$EXACT" "$PURGE" "$rest" || status=$?
    expect_equal "$name: exit code" "$status" 0
    expect_equal "$name: messages" "$(debug_messages "$name")" "$expected"
}

present() {
    if [ -e "$1" ] || [ -L "$1" ]; then pass "$2"; else fail "$2"; fi
}

absent() {
    if [ -e "$1" ] || [ -L "$1" ]; then fail "$2"; else pass "$2"; fi
}

# attribute FLAG FILE LETTERS: sets a file attribute through wine and checks
# that the file then shows all the attribute letters given.
attribute() {
    local flag=$1 file=$2 letters=$3 shown letter
    wine_run attrib "attrib" "$flag" "$(winpath "$file")" || true
    wine_run attrib-list "attrib" "$(winpath "$file")" || true
    shown=$(tr -d '\r' <"$LOGDIR/attrib-list.out" | cut -c1-12)
    while read -r letter; do
        if ! grep -q "$letter" <<<"$shown"; then
            fail "${file#"$WORK"/} shows attributes $letters"
            return
        fi
    done < <(grep -o . <<<"$letters")
    pass "${file#"$WORK"/} shows attributes $letters"
}

echo "# static shape of FolderPurge.exe"
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
    headers=$(x86_64-w64-mingw32-objdump -p "$BIN_DIR/FolderPurge.exe")
    expect_equal "imports only kernel32 and the C runtime" \
        "$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')" \
        "kernel32.dll msvcrt.dll "
    expect_equal "GUI subsystem" "$(grep -c 'Windows GUI' <<<"$headers")" 1
fi
if grep -q 'level="asInvoker"' "$BIN_DIR/FolderPurge.exe"; then
    pass "manifest asks for asInvoker"
else
    fail "manifest asks for asInvoker"
fi

echo "# read-only and hidden files, nested folders"
tree="$WORK/tree"
mkdir -p "$tree/sub/deeper" "$tree/sub/empty" "$tree/hidden-folder"
for file in read-only.txt hidden.txt both.txt sub/deeper/read-only.txt hidden-folder/file.txt plain.txt; do
    echo "content of $file" >"$tree/$file"
done
attribute +r "$tree/read-only.txt" R
attribute +h "$tree/hidden.txt" H
attribute +r "$tree/both.txt" R
attribute +h "$tree/both.txt" RH
attribute +r "$tree/sub/deeper/read-only.txt" R
purge tree "$DELETED" "$(winpath "$tree")"
absent "$tree" "the tree is gone"
present "$WORK" "the folder around it stays"

echo "# a dot-named entry stays with its ancestors"
tree="$WORK/dotted"
mkdir -p "$tree/keep/.cache" "$tree/gone/inner"
echo data >"$tree/keep/.cache/data.bin"
echo file >"$tree/keep/file.txt"
echo file >"$tree/gone/inner/file.txt"
echo profile >"$tree/.profile"
purge dotted "$FAILED" "$(winpath "$tree")"
present "$tree/keep/.cache/data.bin" "the dot-named folder stays with its content"
present "$tree/.profile" "the dot-named file stays"
absent "$tree/keep/file.txt" "files beside it go"
absent "$tree/gone" "other folders go"

echo "# paths that cannot be searched"
tree="$WORK/kept"
mkdir -p "$tree/sub"
echo file >"$tree/sub/file.txt"
purge missing "$DELETED" "$(winpath "$WORK/missing")"
purge quoted "$DELETED" "\"$(winpath "$tree")\""
present "$tree/sub/file.txt" "a quoted path deletes nothing"

echo "# the command line"
purge empty "$NO_PATH" ""
purge blanks "$NO_PATH" "   "
status=0
wine_run bare "$BIN_DIR/FolderPurge.exe" || status=$?
expect_equal "bare start: exit code" "$status" 0
expect_equal "bare start: messages" "$(debug_messages bare)" "$NO_PATH"
mkdir -p "$WORK/my tree/inner"
echo file >"$WORK/my tree/inner/file.txt"
purge blank-in-path "$DELETED" "$(winpath "$WORK/my tree")"
absent "$WORK/my tree" "a path with a blank, not quoted, names its folder"

finish
