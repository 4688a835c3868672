#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those, so a second run costs
# nothing and needs no network.
#   scripts/setup.sh run     what building and running the program needs
#   scripts/setup.sh test    that and what every test leg needs (the default)
set -euo pipefail

run_packages=(
  g++ cmake ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  fonts-wqy-microhei  # the Chinese and Japanese languages show in any window
)
test_packages=(
  pkg-config
  libtsan2  # the tsan build (ThreadSanitizer)
  libxcb1-dev  # the start-up benchmark watches the X server for the first mapped window
  libgtest-dev libgmock-dev
  xvfb xauth fonts-liberation2
  dbus dbus-bin at-spi2-core python3-pyatspi  # the accessibility bus and a reader of it
  clang libclang-rt-14-dev
  binutils-mingw-w64-x86-64  # a test compiles the Windows resource script
  # the Windows build, tested under Wine; Wine's Tahoma is the font the windows meet on Windows
  g++-mingw-w64-x86-64-posix googletest wine64 wine fonts-wine
  xdotool xclip imagemagick  # the Windows program driven on a virtual screen, and photographed
  nsis  # the Windows installer
  # checks of the installed tree: metainfo, desktop entry, manual page, icon drawing
  appstream desktop-file-utils groff-base man-db libxml2-utils
  # the Debian package: dependencies from the binaries, and its check
  dpkg-dev lintian file
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
