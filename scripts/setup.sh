#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the
# editor need; does nothing when they are all there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-serialport-dev libhidapi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  python3-scipy
  iproute2 desktop-file-utils
  dpkg-dev lintian appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
