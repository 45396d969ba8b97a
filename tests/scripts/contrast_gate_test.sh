#!/usr/bin/env bash
# The screens' contrast gate over planted lists: a list written on one day holds on another (its
# figures, months and weekdays are the day's), a new text under its ratio fails, and a listed text
# no longer found fails, also for a shot whose name holds a figure.
# Usage: contrast_gate_test.sh CMAKE CHECK_CONTRAST_CMAKE
set -uo pipefail
cmake=$1 gate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out"
failures=0
names="intro_calendar_1;intro_calendar_6;score"
tab=$'\t'
cat > "$work/known.txt" <<LIST
intro_calendar_1: Пятница, 1 января${tab}#969696 on #b2b2b2, 1.39:1
intro_calendar_1: Сегодня, 29 декабря${tab}#969696 on #b2b2b2, 1.39:1
intro_calendar_6: вт, 29 дек. 2026 г. 12:15 - 13:00${tab}#ffffff on #809ce6, 2.69:1
score: Баллы за Декабрь${tab}#ffffff on #43a047, 2.10:1
score: 3 марта${tab}#ffffff on #43a047, 2.10:1
LIST
run() { # EXPECTED_STATUS WHAT
  local status=0
  "$cmake" -DOUT="$work/out" -DKNOWN="$work/known.txt" "-Dnames=$names" -P "$gate" > "$work/log" 2>&1 || status=$?
  if { [ "$1" = 0 ] && [ "$status" -ne 0 ]; } || { [ "$1" != 0 ] && [ "$status" -eq 0 ]; }; then
    echo "FAIL: $2 (exit $status)"
    sed 's/^/  /' "$work/log"
    failures=$((failures + 1))
  fi
}
# The next month's run of the same shots.
cat > "$work/out/contrast.txt" <<FOUND
intro_calendar_1: Суббота, 12 февраля${tab}#969696 on #b2b2b2, 1.39:1
intro_calendar_1: Сегодня, 1 января${tab}#969696 on #b2b2b2, 1.39:1
intro_calendar_6: пт, 1 янв. 2027 г. 9:15 - 10:00${tab}#ffffff on #809ce6, 2.69:1
score: Баллы за Январь${tab}#ffffff on #43a047, 2.10:1
score: 30 мая${tab}#ffffff on #43a047, 2.10:1
FOUND
run 0 "another day's run of the listed texts"
cp "$work/out/contrast.txt" "$work/found.txt"
printf 'intro_calendar_1: Новый текст\t#969696 on #b2b2b2, 1.39:1\n' >> "$work/out/contrast.txt"
run 1 "a new text under its ratio"
grep -v 'Сегодня' "$work/found.txt" > "$work/out/contrast.txt"
run 1 "a listed text of a shot with a figure in its name no longer found"
# The light run's gate reports and passes.
if ! "$cmake" -DOUT="$work/out" -DKNOWN="$work/known.txt" "-Dnames=$names" -DCONTRAST_REPORT_ONLY=1 -P "$gate" > "$work/log" 2>&1 ||
   ! grep -q 'reported, not enforced' "$work/log"; then
  echo "FAIL: a report-only run failed or reported nothing"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "the contrast gate holds across days and still refuses"
exit $((failures > 0))
