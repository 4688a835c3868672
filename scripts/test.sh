#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite, one workflow
# preset per leg: the ordinary build, the same suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the core and its tests built alone without Qt, the same under
# ThreadSanitizer, a short run of every fuzzer, the Windows build (the program, the core and
# GUI tests, against a Qt for Windows that scripts/windows-qt.sh builds once and caches) with
# its tests under Wine and its portable zip and installer tried there
# (see scripts/windows-package-test.sh),
# and then the Debian package, which is built, checked, installed, started and removed
# again (see scripts/package-test.sh).
#
#   scripts/test.sh              every leg, in that order
#   scripts/test.sh windows      only the named legs (release, asan, core, tsan, fuzz, windows, package)
#
# Builds and tests use every core of the machine; CTEST_PARALLEL_LEVEL=N runs at most N
# compile jobs and N tests at a time.
set -euo pipefail
cd "$(dirname "$0")/.."

legs=("$@")
if [ ${#legs[@]} -eq 0 ]; then legs=(release asan core tsan fuzz windows package); fi
for leg in "${legs[@]}"; do
  case "$leg" in
    release | asan | core | tsan | fuzz | windows | package) ;;
    *)
      echo "scripts/test.sh: no leg named '$leg' (release, asan, core, tsan, fuzz, windows, package)" >&2
      exit 2
      ;;
  esac
done

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
if ! [[ $CTEST_PARALLEL_LEVEL =~ ^[1-9][0-9]*$ ]]; then
  echo "scripts/test.sh: CTEST_PARALLEL_LEVEL must be a whole number of at least 1, not '$CTEST_PARALLEL_LEVEL'" >&2
  exit 2
fi
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$CTEST_PARALLEL_LEVEL}

scripts/setup.sh test

end_wine_prefixes() {
  local wineserver prefix
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  for prefix in build/windows/wineprefix*/; do
    [ -f "$prefix/.tesselmo-prefix-made" ] && WINEPREFIX=$PWD/$prefix "$wineserver" -k 2>/dev/null || true
  done
}

for leg in "${legs[@]}"; do
  echo "== $leg =="
  case "$leg" in
    package) scripts/package-test.sh ;;
    windows)
      # The Qt for Windows: built once into the cache on a new machine (minutes), then reused.
      TESSELMO_WINDOWS_QT=$(scripts/windows-qt.sh)
      export TESSELMO_WINDOWS_QT
      # A fresh Wine prefix for every run, so that nothing from an earlier run counts.
      rm -rf build/windows/wineprefix* build/windows/package
      # Whatever Wine left running in the tests' prefixes ends with the leg, passed or failed.
      trap end_wine_prefixes EXIT
      cmake --workflow --preset windows
      scripts/windows-package-test.sh
      ;;
    *) cmake --workflow --preset "$leg" ;;
  esac
done
