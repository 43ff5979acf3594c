#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing, and asks
# nothing of apt or sudo when none is. Uses sudo when not run as root.
#
#     scripts/install-deps.sh run|web|format|test
#
# run: building and running the terminal program and the window; web: the page too
# (emscripten, node); format: clang-format; test: everything the tests use, the real
# terminals they run the program in and the browser among them. node and npm may come
# from elsewhere than Debian, so they are looked for as commands.
set -euo pipefail

run=(cmake ninja-build g++ make console-data libsdl2-dev libx11-dev libxext-dev zlib1g-dev libpng-dev)
web=("${run[@]}" emscripten googletest node-terser)
format=(clang-format)
test=("${web[@]}" "${format[@]}" python3 libgtest-dev libgmock-dev libbenchmark-dev clang
      libclang-rt-14-dev tmux screen
      xterm kitty rxvt-unicode stterm mlterm lxterminal alacritty x11-apps xfonts-base
      fonts-dejavu-core libgl1-mesa-dri lintian man-db dpkg-dev file xvfb xdotool xclip
      chromium desktop-file-utils strace)

case "${1:-}" in
  run) packages=("${run[@]}") commands=() ;;
  web) packages=("${web[@]}") commands=(node) ;;
  format) packages=("${format[@]}") commands=() ;;
  test) packages=("${test[@]}") commands=(node npm) ;;
  *)
    echo "usage: $0 run|web|format|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
for command in "${commands[@]}"; do
  if ! command -v "$command" >/dev/null; then
    [ "$command" = node ] && missing+=(nodejs) || missing+=("$command")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages (install them as root, then run make again): ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
