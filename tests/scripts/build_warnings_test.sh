#!/usr/bin/env bash
# The warning guard of scripts/build.sh over what the real compiler prints with the project's
# warning flags: each planted fault fails the guard, a clean file passes it.
# Usage: build_warnings_test.sh CHECK_SCRIPT CXX [FLAGS...]
set -uo pipefail
check=$1 cxx=$2
shift 2
flags=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

compile() { # NAME SOURCE -> the build output in $work/NAME.log
  printf '%s\n' "$2" > "$work/$1.cpp"
  { echo "[1/1] Building CXX object $1.cpp.o"; "$cxx" "${flags[@]}" -std=c++20 -c "$work/$1.cpp" -o "$work/$1.o"; } \
    > "$work/$1.log" 2>&1
}
expect() { # NAME STATUS
  local status=0
  "$check" "$work/$1.log" > "$work/$1.out" 2>&1 || status=$?
  if [ "$status" -ne "$2" ]; then
    echo "FAIL $1: guard exit $status, expected $2"
    sed 's/^/  /' "$work/$1.log" "$work/$1.out"
    failures=$((failures + 1))
  fi
}

compile clean 'int twice(int x) { return 2 * x; }'
expect clean 0
compile unused 'int f() { int unused = 1; return 0; }'
expect unused 3
compile fields 'struct S { int a; int b; }; S s() { return S{1}; }'
expect fields 3
compile dangling 'void g(bool a, bool b, int &n) { if (a) if (b) n = 1; else n = 2; }'
expect dangling 3
# A warning counted once though two files include it; a file named "warning" is no warning.
printf '%s\n' '[1/2] Building CXX object app/CMakeFiles/warning_list.dir/warning_list.cpp.o' \
  '/src/a.h:3:7: warning: unused variable '"'"'x'"'"' [-Wunused-variable]' \
  '[2/2] Building CXX object app/b.cpp.o' \
  '/src/a.h:3:7: warning: unused variable '"'"'x'"'"' [-Wunused-variable]' \
  '/usr/bin/ld: warning: creating DT_TEXTREL in a PIE' > "$work/planted.log"
expect planted 3
grep -q '^build: 2 compiler warnings' "$work/planted.out" || { echo "FAIL planted: $(head -1 "$work/planted.out")"; failures=$((failures + 1)); }
printf '%s\n' '[1/1] Building CXX object app/CMakeFiles/warning_list.dir/warning_list.cpp.o' > "$work/names.log"
expect names 0
LUMO_ALLOW_WARNINGS=1 "$check" "$work/planted.log" > /dev/null || { echo "FAIL: LUMO_ALLOW_WARNINGS=1 did not pass"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all planted warnings found"
exit $((failures > 0))
