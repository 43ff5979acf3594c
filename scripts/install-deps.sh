#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Daltrove need, when
# they are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(cmake ninja-build g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev tmux clang
          clang-format libsdl2-dev python3 console-data lintian man-db dpkg-dev file
          zlib1g-dev libpng-dev libx11-dev xvfb xdotool)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
