#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are
# missing, so a second run costs nothing and needs no network.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libtsan2  # the tsan build (ThreadSanitizer)
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libxcb1-dev  # the start-up benchmark watches the X server for the first mapped window
  libgtest-dev libgmock-dev
  xvfb xauth fonts-liberation2 fonts-wqy-microhei
  dbus dbus-bin at-spi2-core python3-pyatspi  # the accessibility bus and a reader of it
  clang libclang-rt-14-dev
  binutils-mingw-w64-x86-64  # a test compiles the Windows resource script
  g++-mingw-w64-x86-64-posix googletest wine64 wine  # the core's Windows build, tested under Wine
  # checks of the installed tree: metainfo, desktop entry, manual page, icon drawing
  appstream desktop-file-utils groff-base man-db libxml2-utils
  # the Debian package: dependencies from the binaries, and its check
  dpkg-dev lintian file
)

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
