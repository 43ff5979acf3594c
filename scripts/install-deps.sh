#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Daltrove need, when
# they are missing. Uses sudo when not run as root. The page build needs emscripten, its
# browser tests chromium, node and npm (node and npm may come from elsewhere than Debian,
# so they are looked for as commands).
set -euo pipefail

packages=(cmake ninja-build g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev tmux clang
          clang-format libsdl2-dev python3 console-data lintian man-db dpkg-dev file
          zlib1g-dev libpng-dev libx11-dev xvfb xdotool emscripten chromium desktop-file-utils)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
