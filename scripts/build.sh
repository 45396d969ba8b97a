#!/usr/bin/env bash
# Installs what is missing and builds everything into build/ (or $LUMO_BUILD_DIR), then prints how
# much of this build came from the compiler cache. LUMO_JOBS sets the parallel jobs;
# LUMO_BENCHMARKS=check compiles the benchmarks' sources instead of building their programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMO_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
jobs=${LUMO_JOBS:-$jobs}
# The benchmarks are run by hand: LUMO_BENCHMARKS=check (the test command's) only compiles their
# sources, without linking the programs (bench/CMakeLists.txt); by default they are built. Their
# figures are those of -O2; a build that links none compiles at -Og, which is a quarter faster
# (LUMO_OPTIMIZE sets it by hand). Going from one to the other compiles again what the compiler
# cache has not seen at that level.
case ${LUMO_BENCHMARKS:-build} in
  build) benchmarks=benchmarks optimize=-O2 ;;
  check) benchmarks=benchmark_sources optimize=-Og ;;
  *) echo "build: LUMO_BENCHMARKS is build or check, not '$LUMO_BENCHMARKS'" >&2; exit 2 ;;
esac
optimize=${LUMO_OPTIMIZE:-$optimize}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DLUMO_OPTIMIZE=$optimize"
elif ! grep -qx -- "LUMO_OPTIMIZE:STRING=$optimize" "$build/CMakeCache.txt"; then
  cmake "-DLUMO_OPTIMIZE=$optimize" "$build" >/dev/null
fi
# The compiler launcher logs this build's cache counters here (cmake/ccache-launch.sh.in).
stats_log=$build/ccache-stats.log
: >"$stats_log"
# The build stays free of compiler warnings: each one scrolls past every developer and hides the
# one that names a real fault. The compiler cache replays a cached file's warnings, so a fresh
# build folder sees all of them; LUMO_ALLOW_WARNINGS=1 lets a build with warnings pass.
build_log=$build/build-output.log
cmake --build "$build" -j "$jobs" --target all "$benchmarks" 2>&1 | tee "$build_log"

if [ -s "$stats_log" ]; then
  # One "# <file>" line per compiler call, then the counters it bumped.
  awk '
    /^#/ { calls++ }
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hit++ }
    $1 == "cache_miss" { miss++ }
    END {
      printf "build: %d of %d compilations from the compiler cache (%.0f%%)", hit, hit + miss, hit + miss ? 100 * hit / (hit + miss) : 0
      if (calls > hit + miss) printf ", %d calls not cacheable (links, checks)", calls - hit - miss
      printf "\n"
    }' "$stats_log"
elif [ -f "$build/ccache-launch.sh" ]; then
  echo "build: nothing compiled"
else
  echo "build: no compiler cache (ccache not found), everything compiled"
fi

"$root/scripts/check-build-warnings.sh" "$build_log"
