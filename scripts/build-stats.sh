#!/usr/bin/env bash
# How long a clean build of one commit takes, the way CI sees it.
#
#   scripts/build-stats.sh [commit]      (default HEAD)
#
# 1. Clones the commit into a temporary folder and builds what the test command builds (tests,
#    the benchmarks' sources, the Windows cross build) cold on two cores (taskset -c 0,1, -j2, no
#    compiler or moc cache).
#    Prints wall time, CPU time (user+sys of the build), lines of code and CPU seconds per
#    thousand lines.
# 2. Fills a private compiler cache from a second clone (the same way, cache on), then builds a
#    third clone on two cores against it and prints that warm build's wall time: a CI build of a
#    commit some earlier build already compiled. The user's own caches are never read or written.
#
# Nothing is installed: run scripts/build.sh once first. LUMO_STATS_KEEP=1 keeps the folder;
# LUMO_STATS_CPUS=2,3 pins to other cores, so that two commits can be measured side by side;
# LUMO_STATS_COLD_ONLY=1 stops after the cold build (for the commit compared with).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
cpus=${LUMO_STATS_CPUS:-0,1}
sha=$(git -C "$root" rev-parse --verify --quiet "$commit^{commit}") || {
  echo "build-stats: no commit '$commit' in $root" >&2
  exit 2
}
short=$(git -C "$root" rev-parse --short "$sha")
subject=$(git -C "$root" log -1 --format=%s "$sha")

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-build-stats.XXXXXX")
if [ "${LUMO_STATS_KEEP:-0}" = 1 ]; then
  echo "build-stats: keeping $work"
else
  trap 'rm -rf "$work"' EXIT
fi

# The folders whose .h/.cpp files count as the code being built.
code_dirs=(app engine host plugins cipherbridge teststand windows tests bench)

clone() {
  git clone --quiet --no-checkout "$root" "$1"
  git -C "$1" checkout --quiet --detach "$sha"
}

# Configures and builds the clone in $1 with the rest of the arguments as the command prefix
# (taskset, env); records "wall user sys" in $1.time and the output in $1.log.
timed_build() {
  local dir=$1 jobs=$2
  shift 2
  local TIMEFORMAT='%R %U %S'
  {
    time {
      "$@" cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        "$@" cmake --build "$dir/build" -j "$jobs" &&
        if grep -q "^build benchmark_sources:" "$dir/build/build.ninja"; then
          # The benchmarks' sources, as the test command compiles them (older commits built the
          # programs in the first step).
          "$@" cmake --build "$dir/build" -j "$jobs" --target benchmark_sources
        fi
    } >"$dir.log" 2>&1
  } 2>"$dir.time" || {
    echo "build-stats: the build in $dir failed; the end of $dir.log:" >&2
    tail -n 30 "$dir.log" >&2
    exit 1
  }
}

minutes() { awk -v s="$1" 'BEGIN { printf "%dm%02ds", int(s / 60), int(s % 60 + 0.5) }'; }
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

echo "build-stats: $short $subject"
echo "  load average at start: $(loadavg)"

clone "$work/cold"
loc=$(cd "$work/cold" && git ls-files -z -- "${code_dirs[@]}" | grep -zE '\.(h|cpp)$' | xargs -0 cat | wc -l)

echo "  cold build (cores $cpus, -j2, no cache)..."
timed_build "$work/cold" 2 taskset -c "$cpus" env CCACHE_DISABLE=1 LUMO_MOC_CACHE=0
read -r cold_wall cold_user cold_sys <"$work/cold.time"
cold_cpu=$(awk -v u="$cold_user" -v s="$cold_sys" 'BEGIN { printf "%.0f", u + s }')
per_kloc=$(awk -v c="$cold_cpu" -v l="$loc" 'BEGIN { printf "%.1f", c / (l / 1000) }')
# LUMO_STATS_NINJA_LOG=<file> keeps the cold build's step times, to see where they went.
[ -n "${LUMO_STATS_NINJA_LOG:-}" ] && cp "$work/cold/build/.ninja_log" "$LUMO_STATS_NINJA_LOG"
rm -rf "$work/cold"

# Caches of this run's own (the compiler's, large enough for the precompiled headers, and moc's).
export CCACHE_DIR=$work/ccache CCACHE_MAXSIZE=20G LUMO_MOC_CACHE_DIR=$work/moc-cache
if ! command -v ccache >/dev/null || [ "${LUMO_STATS_COLD_ONLY:-0}" = 1 ]; then
  command -v ccache >/dev/null || echo "build-stats: no ccache, so no warm build"
  printf 'cold build        wall %s  CPU %s s  %s CPU s per 1000 lines  (%s lines)\n' \
    "$(minutes "$cold_wall")" "$cold_cpu" "$per_kloc" "$loc"
  exit 0
fi
echo "  filling a private cache from a second clone (cores $cpus, -j2)..."
clone "$work/prime"
timed_build "$work/prime" 2 taskset -c "$cpus" env
read -r prime_wall _ _ <"$work/prime.time"
rm -rf "$work/prime"

echo "  warm build of a third clone (cores $cpus, -j2, that cache)..."
clone "$work/warm"
ccache --zero-stats >/dev/null
timed_build "$work/warm" 2 taskset -c "$cpus" env
read -r warm_wall warm_user warm_sys <"$work/warm.time"
warm_cpu=$(awk -v u="$warm_user" -v s="$warm_sys" 'BEGIN { printf "%.0f", u + s }')
warm_hits=$(ccache --print-stats | awk '
  $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hit += $2 }
  $1 == "cache_miss" { miss += $2 }
  END { printf "%d of %d compilations from the cache", hit, hit + miss }')
# Which files missed, where the build logs its own counters (cmake/ccache-launch.sh.in).
warm_misses=""
if [ -f "$work/warm/build/ccache-stats.log" ]; then
  warm_misses=$(awk '/^# / { file = $2 } $1 == "cache_miss" { print file }' "$work/warm/build/ccache-stats.log" |
    sed 's|^\(\.\./\)*||' | sort | tr '\n' ' ')
fi

echo
echo "commit            $short  $subject"
echo "lines of code     $loc  (.h/.cpp in ${code_dirs[*]})"
printf 'cold build        wall %s  CPU %s s (user %.0f + sys %.0f)  %s CPU s per 1000 lines\n' \
  "$(minutes "$cold_wall")" "$cold_cpu" "$cold_user" "$cold_sys" "$per_kloc"
printf 'cache fill        wall %s  (the same build with an empty cache)\n' "$(minutes "$prime_wall")"
printf 'warm second clone wall %s  CPU %s s  %s\n' "$(minutes "$warm_wall")" "$warm_cpu" "$warm_hits"
[ -n "$warm_misses" ] && echo "  compiled again: $warm_misses"
echo "load average at end: $(loadavg)"
