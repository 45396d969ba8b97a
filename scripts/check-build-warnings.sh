#!/usr/bin/env bash
# Fails when a build's output holds a compiler or linker warning, and names them (one line each,
# the first 40). Usage: scripts/check-build-warnings.sh BUILD_OUTPUT_LOG
# LUMO_ALLOW_WARNINGS=1 reports them and passes.
set -euo pipefail
log=${1:?usage: check-build-warnings.sh BUILD_OUTPUT_LOG}
[ -f "$log" ] || { echo "build: no build output at $log" >&2; exit 2; }
# A warning is reported once per file that includes it; count the distinct ones.
warnings=$(grep -E '(^|[: ])warning: ' "$log" | sort -u || true)
if [ -z "$warnings" ]; then
  echo "build: no compiler warning"
  exit 0
fi
count=$(printf '%s\n' "$warnings" | wc -l)
echo "build: $count compiler warnings (the build is kept free of them):"
printf '%s\n' "$warnings" | head -40 | sed 's/^/  /'
[ "$count" -gt 40 ] && echo "  ... and $((count - 40)) more in $log"
if [ "${LUMO_ALLOW_WARNINGS:-0}" = 1 ]; then
  echo "build: LUMO_ALLOW_WARNINGS=1, passing anyway"
  exit 0
fi
exit 3
