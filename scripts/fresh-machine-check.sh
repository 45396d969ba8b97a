#!/usr/bin/env bash
# The README's test command as a new user meets it, on two cores: a fresh Debian 12 root
# (debootstrap --variant=minbase bookworm), a clean clone of this tree's HEAD in it, and
# `taskset -c 0,1 scripts/test.sh` run there as root, timed from the first package to the last
# test. For maintainers, as root; the first run takes over an hour (packages, a cold build, the
# suite), its log ends with the build's and the suite's minutes and the slowest tests.
#
# Usage: scripts/fresh-machine-check.sh [WORK_DIR]
#   WORK_DIR (default: a new folder in /var/tmp) holds the root (WORK_DIR/root) and the logs. A
#   second run with the same WORK_DIR keeps the root, its packages and its compiler cache and
#   tests a new clone: the warm run CI sees after a build on the same machine.
#   LUMO_FRESH_CPUS=0,1 pins to other cores; LUMO_FRESH_MIRROR picks the Debian mirror.
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
cpus=${LUMO_FRESH_CPUS:-0,1}
mirror=${LUMO_FRESH_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine-check: run as root (debootstrap, chroot and mounts need it)" >&2
  exit 1
fi
for program in debootstrap git taskset; do
  if ! command -v "$program" > /dev/null; then
    echo "fresh-machine-check: installing $program"
    apt-get install -y -qq --no-install-recommends "${program/taskset/util-linux}"
  fi
done

work=${1:-$(mktemp -d /var/tmp/lumo-fresh.XXXXXX)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
fs=$work/root
log=$work/check-$(date -u +%Y%m%d-%H%M%S).log
start=$SECONDS
echo "fresh-machine-check: root $fs, log $log, cores $cpus"

if [ ! -f "$fs/etc/debian_version" ]; then
  echo "fresh-machine-check: debootstrap --variant=minbase bookworm"
  debootstrap --variant=minbase bookworm "$fs" "$mirror" > "$work/debootstrap.log" 2>&1 || {
    tail -20 "$work/debootstrap.log"
    exit 1
  }
fi
# A clean clone of what is committed here, as a new user would get it.
clone=/src/lumo-$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$fs/src"
git clone -q --no-local "$tree" "$fs$clone"
cp /etc/resolv.conf "$fs/etc/resolv.conf"

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[$i]}" 2> /dev/null || umount -lR "${mounted[$i]}" 2> /dev/null || true
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
mount -t proc proc "$fs/proc" && mounted+=("$fs/proc")
mount --rbind /dev "$fs/dev" && mount --make-rslave "$fs/dev" && mounted+=("$fs/dev")
mount --rbind /sys "$fs/sys" && mount --make-rslave "$fs/sys" && mounted+=("$fs/sys")

echo "fresh-machine-check: taskset -c $cpus scripts/test.sh in $clone"
set +e
taskset -c "$cpus" chroot "$fs" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "cd '$clone' && scripts/test.sh" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
echo "fresh-machine-check: exit $status after $(((SECONDS - start) / 60)) min in all (log $log)"
exit "$status"
