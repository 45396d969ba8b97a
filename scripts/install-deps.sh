#!/usr/bin/env bash
# Installs every Debian package the project needs; skips what is already there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  # build
  build-essential cmake ninja-build ccache pkg-config git lld
  # Qt and friends
  qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev qt6-multimedia-dev qt6-pdf-dev qt6-svg-dev
  qt6-image-formats-plugins qt6-websockets-dev qcoro-qt6-dev qtkeychain-qt6-dev libgl-dev
  # the host asks the X server before Qt does
  libxcb1-dev
  # libraries
  libboost-json1.81-dev libicu-dev libyaml-cpp-dev libsodium-dev libsqlite3-dev
  # the room-link sheet draws its QR code from this encoder's matrix
  libqrencode-dev
  # a PNG too large to decode whole is read row by row
  libpng-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-nice
  gstreamer1.0-tools libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev libnice-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool dbus-daemon dbus-x11 gnome-keyring clang libclang-rt-14-dev
  curl
  # the end-to-end flows: a small window manager that takes close requests, and JSON on the command line
  openbox wmctrl jq
  # a standard Matrix client library run against the test homeserver (npm is added below)
  nodejs
  # the screen-reader flow reads the program over AT-SPI from Python
  gir1.2-atspi-2.0 python3-gi at-spi2-core
  # the recurrence expansion of the test back end is checked against dateutil
  python3-dateutil
  fonts-noto-core
  # the text, emoji and icon fonts the program ships; the icon font is built with fonttools
  fonts-inter fonts-noto-color-emoji fonts-material-design-icons-iconfont python3-fonttools
  # the recording test captures from a null source of its own daemon
  pulseaudio
  # the Windows cross build and its test runner
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
)

# The packages of the programs the scripts and tests call (a fresh minimal Debian lacks `file`,
# for one); npm is added below.
while read -r package; do
  [ "$package" = npm ] || packages+=("$package")
done < <(awk '{ sub(/#.*/, "") } NF >= 2 && $3 != "by-hand" { print $2 }' "$root/scripts/programs.txt" | sort -u)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# A Node.js from elsewhere may bring its own npm, which Debian's package would clash with.
if ! command -v npm > /dev/null; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Lists may be stale on a fresh machine; refresh them once, quietly.
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
