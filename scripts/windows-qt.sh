#!/usr/bin/env bash
# Makes the Qt for Windows that the Windows build links against, from the source of the very
# Qt that Debian ships for the host (so that Debian's moc, rcc and uic fit it), cross-built
# with the project's mingw-w64 toolchain. Only Core, Gui, Widgets and Test are built, as
# DLLs, with Qt's bundled third-party libraries. Nothing is downloaded but Debian packages.
#
# The result goes into a cache folder outside the checkout, named after the Qt version and a
# hash of the options, and is reused by every later run that finds it complete:
#
#   ${TESSELMO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tesselmo}/qt-<version>-mingw64-<hash>
#
#   scripts/windows-qt.sh           builds it if missing; prints the prefix last, on stdout
#   scripts/windows-qt.sh --prefix  only prints the prefix, built or not
#   TESSELMO_QT_JOBS=N              parallel compile jobs (default: every core)
#
# The first build took 9 min 27 s on 15 cores shared with other builds (less on quiet ones) and
# installs about 90 MB.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake

say() { echo "windows-qt: $*" >&2; }

# The host Qt's Debian version decides the source version, so host tools and libraries agree.
deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$deb_version" ]; then
  say "qt6-base-dev is not installed (scripts/setup.sh installs it)"
  exit 2
fi
qt_version=${deb_version%%+*}
qt_version=${qt_version#*:}

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON
  -DFEATURE_widgets=ON
  -DFEATURE_testlib=ON
  # The Windows platform plugin of this Qt does not compile without OpenGL.
  -DINPUT_opengl=desktop
  # Debian's source leaves out wintab.h, which tablet support includes.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
)

compiler=x86_64-w64-mingw32-g++-posix
compiler_version=$("$compiler" -dumpfullversion 2>/dev/null || echo none)
hash=$(printf '%s\n' "$deb_version" "$compiler_version" "${options[@]}" |
  sha256sum | cut -c1-12)
cache=${TESSELMO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tesselmo}
prefix=$cache/qt-$qt_version-mingw64-$hash
stamp=$prefix/.tesselmo-complete

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9

if [ -f "$stamp" ]; then
  say "reusing Qt $qt_version for Windows in $prefix"
  echo "$prefix"
  exit 0
fi

say "no Qt $qt_version for Windows in $prefix yet; building it once from Debian's"
say "qt6-base source ($deb_version). This takes up to about 10 minutes on 15 cores."
start=$(date +%s)
rm -rf "$prefix"
work=$cache/work-$qt_version-$hash
rm -rf "$work"
mkdir -p "$work"

# apt-get source needs a deb-src entry; add one for the archive and suite the machine's
# own entry for Debian's main archive names, if none is there.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $deb_version\$"; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  list=/etc/apt/sources.list.d/tesselmo-deb-src.list
  origin=$(apt-cache policy qt6-base-dev | awk '/^ *[0-9]+ http/ {print $2, $3; exit}')
  uri=${origin%% *}
  suite=${origin#* }
  suite=${suite%%/*}
  if [ -z "$uri" ] || [ -z "$suite" ]; then
    say "cannot tell which archive qt6-base-dev comes from; add a deb-src line for it"
    exit 2
  fi
  # apt refuses two entries for one archive that differ in their keyring, so reuse its keyring.
  keyring=$(awk -v uri="$uri" 'BEGIN { RS = "" }
    index($0, "URIs: " uri "\n") && match($0, /Signed-By: [^\n]+/) {
      print substr($0, RSTART + 11, RLENGTH - 11); exit }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  line="deb-src $uri $suite main"
  if [ -n "$keyring" ]; then line="deb-src [signed-by=$keyring] $uri $suite main"; fi
  say "adding '$line' to $list and updating apt's lists"
  echo "$line" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  if ! "${sudo_cmd[@]}" apt-get update -qq; then
    "${sudo_cmd[@]}" rm -f "$list"
    say "apt refused the deb-src line; removed it again"
    exit 2
  fi
fi

say "fetching and unpacking qt6-base=$deb_version with apt-get source"
(cd "$work" && apt-get source -qq "qt6-base=$deb_version" >/dev/null)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

jobs=${TESSELMO_QT_JOBS:-$(nproc)}
say "configuring (options hash $hash)"
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTESSELMO_BUILDING_QT=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >"$work/configure.log" 2>&1 ||
  {
    tail -n 40 "$work/configure.log" >&2
    exit 1
  }
say "compiling with $jobs jobs (log: $work/build.log)"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
  {
    tail -n 40 "$work/build.log" >&2
    exit 1
  }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  {
    tail -n 40 "$work/install.log" >&2
    exit 1
  }
touch "$stamp"
rm -rf "$work"
seconds=$(($(date +%s) - start))
say "built Qt $qt_version for Windows in $((seconds / 60)) min $((seconds % 60)) s," \
  "$(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
